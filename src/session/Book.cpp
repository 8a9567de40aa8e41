/*
 * Carries out every change to the journal and keeps the account balances and the views in step. A
 * write opens a JournalTransaction, changes rows, records an action holding the rows before and
 * after, and commits. Only after the commit does it apply the rows to the balances and emit
 * journalChanged through tell(). An exception before the commit leaves the balances untouched and
 * emits no signal. Undo and redo replay a recorded action's before and after lists the other way
 * round, after checking that the rows are unchanged. The bin, statement reconciliation and bank
 * imports use the same transaction–record–apply–tell order.
 */
#include "session/Book.h"

#include "core/Clock.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/BalanceRecompute.h"
#include "session/BookBackup.h"
#include "session/SavedStateBuilder.h"
#include "session/StartupSequence.h"
#include "store/JournalTransaction.h"
#include "store/Settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <utility>

namespace talvane {

namespace {

// How each kind of action is kept in the history and told to the user. The stored word is part of the
// journal's format: it never changes.
struct KindText
{
    // The kind that the row describes; textOf and storedKind search the table on this field and on
    // stored.
    Book::Kind kind;
    const char *stored;
    const char *noun;
    bool feminine; // "annulée" or "annulé"
};

// The table has one entry per Kind. textOf dereferences its search without a check, so each Kind
// passed to record() must appear here.
constexpr std::array<KindText, 8> KindTexts = {{
    {Book::Kind::Add, "AJOUT", "Ajout", false},
    {Book::Kind::Modify, "MODIFICATION", "Modification", true},
    {Book::Kind::Remove, "SUPPRESSION", "Suppression", true},
    {Book::Kind::Toggle, "POINTAGE", "Pointage", false},
    {Book::Kind::Carry, "REPORT", "Report", false},
    {Book::Kind::Restore, "RESTAURATION", "Restauration", true},
    {Book::Kind::Import, "IMPORT", "Import", false},
    {Book::Kind::ImportCancel, "ANNULATION_IMPORT", "Annulation de l'import", true},
}};

const KindText &textOf(Book::Kind kind)
{
    return *std::find_if(KindTexts.begin(), KindTexts.end(),
                         [kind](const KindText &k) { return k.kind == kind; });
}

// An unknown stored word, such as one from a journal written by other code, yields nullptr.
// Callers then fall back to "Action", to feminine agreement, or to a refused undo.
const KindText *storedKind(const QString &word)
{
    const auto found = std::find_if(KindTexts.begin(), KindTexts.end(),
                                    [&](const KindText &k) { return word == QLatin1String(k.stored); });
    return found == KindTexts.end() ? nullptr : &*found;
}

// "Suppression de « LOYER »", "Report des opérations automatiques".
QString describe(const RecordedAction &action)
{
    const KindText *kind = storedKind(action.kind);
    // Carry actions hold a count ("3 opérations") as their label, so they get a fixed sentence
    // instead of the noun plus label.
    if (kind && kind->kind == Book::Kind::Carry)
        return QStringLiteral("Report des opérations automatiques");
    const QString noun = kind ? QString::fromUtf8(kind->noun) : QStringLiteral("Action");
    return QStringLiteral("%1 de « %2 »").arg(noun, action.label);
}

QString outcome(const RecordedAction &action, bool undo)
{
    const KindText *kind = storedKind(action.kind);
    // An unknown kind is treated as feminine, to agree with the fallback noun "Action".
    const bool feminine = !kind || kind->feminine;
    const QString done = undo ? (feminine ? QStringLiteral("annulée") : QStringLiteral("annulé"))
                              : (feminine ? QStringLiteral("rétablie") : QStringLiteral("rétabli"));
    return describe(action) + QLatin1Char(' ') + done;
}

// A row written by the journal screen: its number comes from the journal, and no new row is cleared.
Operation newRow(const Operation &row)
{
    Operation result = row;
    // The number is cleared so the journal assigns one on add. The mark is cleared so that a fresh
    // or modified row always starts uncleared.
    result.number.reset();
    result.cleared.clear();
    return result;
}

std::vector<qint64> numbersOf(const std::vector<Operation> &rows)
{
    std::vector<qint64> numbers;
    // A row without a number counts as 0, which tell() then treats as an ordinary number.
    for (const Operation &row : rows)
        numbers.push_back(row.number.value_or(0));
    return numbers;
}

} // namespace

Book::Book(Journal &journal, AccountBook &accounts, const Clock &clock, QObject *parent)
    : QObject(parent), m_journal(journal), m_accounts(accounts), m_clock(clock),
      m_historyLength(settings::DefaultHistoryLength), m_binDays(settings::DefaultBinDays)
{
}

void Book::setHistoryLength(int actions)
{
    // The history always keeps at least one action, so a setting of 0 or less still allows one
    // undo.
    m_historyLength = std::max(actions, 1);
}

void Book::setBinDays(int days)
{
    // Negative days are raised to 0, which makes purgeBin drop rows binned before today's
    // midnight.
    m_binDays = std::max(days, 0);
}

// ---- start and quit ----

QString Book::settingsPath() const
{
    return settings::pathIn(m_journal.directory());
}

QString Book::dataDirectory() const
{
    return m_journal.directory();
}

Book::Started Book::start(EnvironmentModels &models)
{
    Started started;
    StartupSequence sequence(settingsPath(), m_journal, models, m_accounts);
    // The startup sequence runs first, so the settings read just after are those it may have
    // written or migrated.
    started.debitDue = sequence.run();
    started.notice = sequence.notice();
    setHistoryLength(settings::undoHistoryLength(settingsPath()));
    setBinDays(settings::binDays(settingsPath()));
    try {
        // The purge uses the bin days just read from the settings, not the defaults set in the
        // constructor.
        purgeBin();
    } catch (const UserError &) {
        // A journal that cannot be written now keeps its old binned rows until a start that can.
    }
    // The change marker is remembered after the purge, so the purge alone does not make an
    // automatic backup due.
    m_changes.remember(m_journal, settingsPath());
    // An empty change is emitted so that views load the journal as it stands after startup.
    tell({}, {});
    return started;
}

void Book::open()
{
    m_journal.open();
}

void Book::close()
{
    m_journal.close();
}

void Book::saveSettings(const EnvironmentModels &models)
{
    // With the journal closed, the saved state carries an empty marker instead of one read from a
    // closed journal.
    const QString marker = m_journal.isOpen() ? m_journal.changeMarker() : QString();
    settings::sauveIni(settingsPath(), buildSavedState(models, m_accounts, marker));
}

bool Book::automaticBackupDue() const
{
    return m_changes.changedSince(m_journal, settingsPath(), dataDirectory());
}

QString Book::backUpAutomatically(const QDateTime &now, bool keepAll,
                                  const std::function<bool(qint64 done, qint64 total)> &progress) const
{
    // When keepAll is set, no count limit applies to the automatic backups.
    const int kept =
        keepAll ? std::numeric_limits<int>::max() : settings::automaticBackupsKept(settingsPath());
    return backup::automaticBackup(dataDirectory(), now, kept, progress);
}

Operation Book::stored(qint64 number) const
{
    // The row is read back from the journal after writing, so the balances and the history get the
    // row as stored, with its number.
    std::optional<Operation> row = m_journal.find(number);
    if (!row)
        throw UserError(
            QStringLiteral("L'opération n° %1 vient d'être écrite mais le journal ne la rend pas.")
                .arg(number));
    return *row;
}

qint64 Book::record(Kind kind, const QString &label, std::vector<Operation> before,
                    std::vector<Operation> after)
{
    RecordedAction action;
    action.kind = QLatin1String(textOf(kind).stored);
    action.label = label;
    action.at = m_clock.now();
    action.before = std::move(before);
    action.after = std::move(after);
    // The journal is given the history length, which bounds how many actions it keeps; the
    // returned id is the action's.
    return m_journal.recordAction(action, m_historyLength);
}

void Book::applyToBalances(const std::vector<Operation> &leaving, const std::vector<Operation> &entering)
{
    // Old rows are removed before new ones are applied, so a modify that changes the account moves
    // the amount from one balance to the other.
    for (const Operation &row : leaving)
        m_accounts.applyOperation(row, balances::Mode::Remove);
    for (const Operation &row : entering)
        m_accounts.applyOperation(row, balances::Mode::Apply);
}

void Book::tell(const std::vector<Operation> &leaving, const std::vector<Operation> &entering,
                bool binChanged)
{
    JournalChange change;
    change.binChanged = binChanged;
    // The flag set by reopenStatementOf or closeStatement is read and reset in one step, so it is
    // reported once, with the next change.
    change.statementsChanged = std::exchange(m_statementsChanged, false);
    const std::vector<qint64> entered = numbersOf(entering);
    // Removed numbers are those that leave and do not come back. A modify turning row 12 into row
    // 40 reports 12 removed and 40 written. A toggle of row 12 reports nothing removed and row 12
    // written.
    const std::set<qint64> staying(entered.begin(), entered.end());
    for (const qint64 number : numbersOf(leaving)) {
        if (!staying.count(number))
            change.removed.push_back(number);
    }
    change.written = entering;
    emit journalChanged(change);
}

// ---- the journal's writes ----

qint64 Book::add(const Operation &row)
{
    Operation written = newRow(row);
    {
        JournalTransaction transaction(m_journal);
        // The written row replaces the local copy, so its number and stored fields feed both the
        // history and the balances.
        written = stored(m_journal.add(written));
        record(Kind::Add, written.label, {}, {written});
        transaction.commit();
    }
    applyToBalances({}, {written});
    tell({}, {written});
    return *written.number;
}

qint64 Book::modify(qint64 loadedNumber, const Operation &replacement)
{
    const std::optional<Operation> old = m_journal.find(loadedNumber);
    if (!old)
        throw UserError(
            QStringLiteral("L'opération à modifier n'existe plus dans le journal : elle n'a pas été "
                           "modifiée."));
    Operation written = newRow(replacement);
    {
        JournalTransaction transaction(m_journal);
        // The old row is removed and the replacement added, so a modify always gives the row a new
        // number.
        m_journal.remove(loadedNumber);
        written = stored(m_journal.add(written));
        // What the bank stated for the row, and the statement that reconciled it, stay with it.
        m_journal.moveBankLink(loadedNumber, *written.number);
        m_journal.moveStatementTie(loadedNumber, *written.number);
        // This runs after the tie moves, because the lookup uses the new number. A change to the
        // date, amount, mark or account reopens the statement; a label-only change does not.
        reopenStatementOf(*old, written);
        record(Kind::Modify, old->label, {*old}, {written});
        transaction.commit();
    }
    applyToBalances({*old}, {written});
    tell({*old}, {written});
    return *written.number;
}

bool Book::remove(qint64 number)
{
    const std::optional<Operation> old = m_journal.find(number);
    if (!old)
        return false;
    {
        JournalTransaction transaction(m_journal);
        // If the bin refuses the row, the return leaves the transaction uncommitted and skips the
        // history, balances and signal.
        if (!m_journal.removeToBin(number, m_clock.now()))
            return false;
        reopenStatementOf(*old, std::nullopt);
        record(Kind::Remove, old->label, {*old}, {});
        transaction.commit();
    }
    applyToBalances({*old}, {});
    // The true argument tells the views that the bin's contents changed.
    tell({*old}, {}, true);
    return true;
}

std::optional<Operation> Book::toggleCleared(qint64 number)
{
    const std::optional<Operation> old = m_journal.find(number);
    if (!old)
        return std::nullopt;
    std::optional<Operation> written;
    {
        JournalTransaction transaction(m_journal);
        // The journal's toggle keeps the row's number, so the before and after rows share it.
        written = m_journal.toggleCleared(number);
        if (!written)
            return std::nullopt;
        reopenStatementOf(*old, written);
        record(Kind::Toggle, old->label, {*old}, {*written});
        transaction.commit();
    }
    applyToBalances({*old}, {*written});
    tell({*old}, {*written});
    return written;
}

CarryReport Book::carry(QDate today)
{
    CarryReport report;
    {
        JournalTransaction transaction(m_journal);
        report = carryAutomaticOperations(m_journal, today);
        // With nothing carried, no action is recorded and the transaction is left uncommitted.
        if (report.carried == 0)
            return report;
        record(Kind::Carry,
               report.carried == 1 ? QStringLiteral("1 opération")
                                   : QStringLiteral("%1 opérations").arg(report.carried),
               report.before, report.after);
        transaction.commit();
    }
    for (const Operation &row : report.written) {
        // Each carried row is applied to its balance. The account of the last row for which
        // applyOperation returns non-zero becomes report.lastAccount.
        if (m_accounts.applyOperation(row, balances::Mode::Apply) != 0)
            report.lastAccount = row.account;
    }
    tell(report.before, report.after);
    return report;
}

BalancePair Book::recalculate(const QString &account)
{
    // An account with no slot (0) gets an empty BalancePair, and nothing is written to the account
    // book.
    const int n = m_accounts.slotOf(account);
    if (n == 0)
        return {};
    const BalancePair result = balances::calculSoldes(m_journal, account, m_accounts.openingBalance(account));
    m_accounts.setBalances(n, result);
    return result;
}

// ---- imports of bank statements ----

Book::ImportDone Book::importStatement(const ImportBatch &batch)
{
    ImportDone done;
    std::vector<Operation> before;
    std::vector<Operation> after;
    {
        JournalTransaction transaction(m_journal);
        std::vector<BankLink> links;
        std::vector<Operation> rows;
        rows.reserve(batch.added.size());
        for (const auto &[row, link] : batch.added) {
            rows.push_back(row);
            // Imported rows are written already cleared "E", because the bank's file attests them.
            rows.back().cleared = QStringLiteral("E");
        }
        done.written = m_journal.addRows(rows);
        // Links are paired by index with batch.added, so addRows must return the rows in the order
        // and number it was given.
        for (std::size_t i = 0; i < done.written.size(); ++i) {
            links.push_back(batch.added[i].second);
            links.back().number = *done.written[i].number;
            links.back().pointed = false;
        }
        after = done.written;
        // If a row to point has gone, the UserError leaves the transaction uncommitted, so nothing
        // of the import is written. Rows already cleared are linked but not toggled, and they stay
        // out of before and after.
        for (const BankLink &link : batch.pointed) {
            const std::optional<Operation> old = m_journal.find(link.number);
            if (!old)
                throw UserError(
                    QStringLiteral("L'opération n° %1 à pointer n'est plus dans le journal : rien "
                                   "n'a été importé.")
                        .arg(link.number));
            if (!old->isCleared()) {
                before.push_back(*old);
                after.push_back(*m_journal.toggleCleared(link.number));
            }
            links.push_back(link);
            links.back().pointed = true;
        }
        if (m_hooks.insideImport)
            m_hooks.insideImport();
        ImportRecord imported = batch.record;
        // The action id is stored in the import record. This lets cancelImport tell whether the
        // import is still the last undoable action.
        imported.actionId = record(Kind::Import, imported.fileName, before, after);
        imported.importedAt = imported.importedAt.isValid() ? imported.importedAt : m_clock.now();
        done.importId = m_journal.recordImport(imported);
        // Every link, new or pointed, gets the import's id and account only now, because the
        // import id exists only after recordImport.
        for (BankLink &link : links) {
            link.importId = done.importId;
            link.account = imported.account;
            m_journal.linkToBank(link);
        }
        for (const NotDuplicatePair &pair : batch.notDuplicates)
            m_journal.addNotDuplicate(pair);
        if (batch.source)
            m_journal.setAccountSource(*batch.source);
        transaction.commit();
    }
    // This counts every pointed link, including rows that were already cleared and left as they
    // were.
    done.pointed = int(batch.pointed.size());
    applyToBalances(before, after);
    tell(before, after);
    return done;
}

QString Book::cancelImport(qint64 importId)
{
    const std::vector<ImportRecord> all = m_journal.imports(QString(), std::numeric_limits<int>::max());
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const ImportRecord &r) { return r.id == importId; });
    // An id that is not found gets the same message as an import already cancelled.
    if (found == all.end() || found->undone)
        throw UserError(QStringLiteral("Cet import a déjà été annulé."));
    const std::optional<RecordedAction> last = m_journal.lastDoneAction();
    // When the import is still the last done action, cancelling it is a plain undo through
    // takeBack. That path also restores any marks and marks the import undone.
    if (last && last->id == found->actionId && storedKind(last->kind) &&
        storedKind(last->kind)->kind == Kind::Import)
        return takeBack(*last, true);
    std::vector<Operation> before;
    std::vector<Operation> after;
    for (const BankLink &link : m_journal.linksOfImport(importId)) {
        const std::optional<Operation> now = m_journal.find(link.number);
        if (!now)
            continue; // deleted since: nothing to take away
        // Rows the import added go away. Rows it pointed that are still cleared come back
        // unmarked, as a remove followed by a putBack under the same number.
        if (!link.pointed) {
            before.push_back(*now);
        } else if (now->isCleared()) {
            Operation unpointed = *now;
            unpointed.cleared = QStringLiteral(" ");
            before.push_back(*now);
            after.push_back(unpointed);
        }
    }
    {
        JournalTransaction transaction(m_journal);
        for (const Operation &row : before)
            m_journal.remove(*row.number);
        for (const Operation &row : after)
            m_journal.putBack(row);
        const qint64 action = record(Kind::ImportCancel, found->fileName, before, after);
        // The import is marked cancelled by this action. Undoing the cancel through takeBack then
        // clears the mark again with setImportCancelledByAction.
        m_journal.setImportCancelled(importId, action);
        transaction.commit();
    }
    applyToBalances(before, after);
    tell(before, after);
    // Every unpointed row appears in both lists, so their difference is the count of rows taken
    // away. For example, 3 added rows and 2 pointed rows give before 5 and after 2: 3 removed, 2
    // unpointed.
    const qsizetype removed = qsizetype(before.size() - after.size());
    const qsizetype unpointed = qsizetype(after.size());
    return QStringLiteral("Import de « %1 » annulé : %2, %3.")
        .arg(found->fileName,
             removed == 1 ? QStringLiteral("1 opération retirée")
                          : QStringLiteral("%1 opérations retirées").arg(removed),
             unpointed == 1 ? QStringLiteral("1 opération dépointée")
                            : QStringLiteral("%1 opérations dépointées").arg(unpointed));
}

// ---- reconciliation with the bank's statements ----

void Book::reopenStatementOf(const Operation &before, const std::optional<Operation> &after)
{
    const std::optional<qint64> statement =
        m_journal.statementOfRow(after && after->number ? *after->number : before.number.value_or(0));
    if (!statement)
        return;
    // A new post or label leaves the statement's sum as it was; a date, an amount, the mark or the account
    // do not.
    const bool same = after && after->date == before.date && after->debit == before.debit &&
                      after->credit == before.credit && after->isCleared() == before.isCleared() &&
                      after->account == before.account;
    if (!same) {
        m_journal.reopenStatement(*statement);
        // The flag is reported by the next tell(), so the reconciliation views can reload.
        m_statementsChanged = true;
    }
}

qint64 Book::saveStatementDraft(const BankStatement &statement)
{
    return m_journal.saveOpenStatement(statement);
}

void Book::closeStatement(const BankStatement &statement, const std::vector<qint64> &rows,
                          std::optional<QDate> clearedBefore)
{
    {
        JournalTransaction transaction(m_journal);
        // saveOpenStatement returns the statement's id, so a statement never saved as a draft is
        // created here before it is closed.
        const qint64 id = m_journal.saveOpenStatement(statement);
        // Only the first statement receives clearedBefore. It ties the rows cleared before its
        // month that its start balance already counted.
        if (clearedBefore)
            m_journal.tieClearedBefore(id, statement.account, *clearedBefore);
        if (m_hooks.insideClose)
            m_hooks.insideClose();
        m_journal.closeStatement(id, rows, m_clock.now());
        transaction.commit();
    }
    // Unlike reopenStatementOf, this flag is set outside any other write, so it is reported at
    // once with an empty change.
    m_statementsChanged = true;
    tell({}, {});
}

// ---- undo and redo ----

std::optional<QString> Book::undoDescription() const
{
    // With the journal closed, there is nothing to describe and no action is read.
    if (!m_journal.isOpen())
        return std::nullopt;
    const std::optional<RecordedAction> action = m_journal.lastDoneAction();
    return action ? std::optional<QString>(describe(*action)) : std::nullopt;
}

std::optional<QString> Book::redoDescription() const
{
    if (!m_journal.isOpen())
        return std::nullopt;
    const std::optional<RecordedAction> action = m_journal.firstUndoneAction();
    return action ? std::optional<QString>(describe(*action)) : std::nullopt;
}

QString Book::undo()
{
    const std::optional<RecordedAction> action = m_journal.lastDoneAction();
    if (!action)
        throw UserError(QStringLiteral("Il n'y a aucune action à annuler."));
    return takeBack(*action, true);
}

QString Book::redo()
{
    const std::optional<RecordedAction> action = m_journal.firstUndoneAction();
    if (!action)
        throw UserError(QStringLiteral("Il n'y a aucune action à rétablir."));
    return takeBack(*action, false);
}

QString Book::takeBack(const RecordedAction &action, bool undo)
{
    const KindText *kind = storedKind(action.kind);
    const QString what = describe(action);
    // "Ajout" and "Suppression" differ in gender: the sentence names the action without agreeing with it.
    const QString refused = undo ? QStringLiteral("Annulation impossible (%1) : ").arg(what)
                                 : QStringLiteral("Rétablissement impossible (%1) : ").arg(what);
    // An unknown kind, or an action whose rows were not kept, cannot be replayed, and it is
    // refused before anything is read.
    if (!kind || (action.before.empty() && action.after.empty()))
        throw UserError(refused +
                        QStringLiteral("l'historique ne dit plus quelles opérations elle a touchées."));
    // Undone, the action's rows leave and the ones it took away come back; redone, the other way round.
    const std::vector<Operation> &leaving = undo ? action.after : action.before;
    const std::vector<Operation> &entering = undo ? action.before : action.after;
    // Every row that leaves must still be as the action (or its undo) left it: otherwise the user's later
    // change would be lost without a word. Nothing is written before all are checked.
    for (const Operation &row : leaving) {
        // A row without a number is looked up as 0 and is refused as missing unless the journal
        // holds a row 0.
        const std::optional<Operation> now = m_journal.find(row.number.value_or(0));
        if (!now)
            throw UserError(refused + QStringLiteral("l'opération « %1 » du %2 n'est plus dans le journal.")
                                          .arg(row.label, row.date.toString(QStringLiteral("dd/MM/yyyy"))));
        if (*now != row)
            throw UserError(refused + QStringLiteral("l'opération « %1 » du %2 a été changée depuis.")
                                          .arg(row.label, row.date.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // A deleted row that comes back leaves the bin; one deleted again, or a restored one taken back, goes
    // back into it.
    const bool toBin = (kind->kind == Kind::Remove && !undo) || (kind->kind == Kind::Restore && undo);
    const bool fromBin = (kind->kind == Kind::Remove && undo) || (kind->kind == Kind::Restore && !undo);
    {
        JournalTransaction transaction(m_journal);
        const QDateTime now = m_clock.now();
        // Leaving rows are taken out before entering ones are put back, because a toggle's before
        // and after rows share one number.
        for (const Operation &row : leaving) {
            if (toBin)
                m_journal.removeToBin(*row.number, now);
            else
                m_journal.remove(*row.number);
        }
        if (m_hooks.insideUndo)
            m_hooks.insideUndo();
        for (const Operation &row : entering) {
            m_journal.putBack(row);
            if (fromBin)
                m_journal.dropFromBin(*row.number);
        }
        // A modify's bank link follows the row to whichever number comes back, as in modify()
        // itself.
        if (kind->kind == Kind::Modify && leaving.size() == 1 && entering.size() == 1)
            m_journal.moveBankLink(*leaving.front().number, *entering.front().number);
        // The import's state follows its action: undone on undo, active again on redo.
        if (kind->kind == Kind::Import)
            m_journal.setImportUndoneByAction(action.id, undo);
        if (kind->kind == Kind::ImportCancel)
            m_journal.setImportCancelledByAction(action.id, !undo);
        // The action itself is marked last, inside the same transaction, so the history and the
        // rows stay in agreement.
        m_journal.setActionUndone(action.id, undo);
        transaction.commit();
    }
    applyToBalances(leaving, entering);
    tell(leaving, entering, toBin || fromBin);
    return outcome(action, undo);
}

void Book::forgetHistory()
{
    // The bin and the rows are kept; only the history is cleared, and the empty change lets the
    // undo and redo labels refresh.
    m_journal.clearHistory();
    tell({}, {});
}

// ---- the bin ----

std::vector<BinnedOperation> Book::binnedOperations() const
{
    return m_journal.binnedOperations();
}

void Book::restoreFromBin(qint64 number)
{
    const std::optional<BinnedOperation> binned = m_journal.binned(number);
    if (!binned)
        throw UserError(QStringLiteral("L'opération n° %1 n'est plus dans la corbeille.").arg(number));
    const Operation &row = binned->row;
    // A row is restored only into an account that still has a slot, since its amount must go to a
    // balance.
    if (m_accounts.slotOf(row.account) == 0)
        throw UserError(QStringLiteral("L'opération « %1 » ne peut pas être restaurée : son compte « %2 » "
                                       "n'existe plus.")
                            .arg(row.label, row.account));
    {
        JournalTransaction transaction(m_journal);
        m_journal.putBack(row);
        m_journal.dropFromBin(number);
        // A restore is recorded with no before rows. Undoing it takes the row out to the bin
        // again, through the Restore branch of takeBack.
        record(Kind::Restore, row.label, {}, {row});
        transaction.commit();
    }
    applyToBalances({}, {row});
    tell({}, {row}, true);
}

qint64 Book::emptyBin()
{
    const qint64 emptied = m_journal.emptyBin();
    tell({}, {}, true);
    return emptied;
}

qint64 Book::purgeBin()
{
    // The limit is midnight of today minus the bin days. With 30 days, anything binned before
    // midnight 30 days ago is purged.
    const QDateTime keptFrom(m_clock.today().addDays(-m_binDays), QTime(0, 0));
    // The cheap check avoids opening a write transaction at every start when nothing is old
    // enough.
    if (!m_journal.hasBinnedBefore(keptFrom))
        return 0;
    qint64 purged = 0;
    {
        JournalTransaction transaction(m_journal);
        purged = m_journal.purgeBin(keptFrom);
        if (m_hooks.insidePurge)
            m_hooks.insidePurge();
        transaction.commit();
    }
    // The views are told only when rows actually left the bin.
    if (purged > 0)
        tell({}, {}, true);
    return purged;
}

} // namespace talvane
