/*
 * Turns a bank statement file into a preview of its lines matched against the account's book, then
 * writes the ticked lines as one batch. preview reads the file under a size cap and fills gaps in
 * the options from the account's saved CSV mapping and date order. It then picks the file's
 * account key and calls rematch. rematch gathers earlier imports, bank links, pointable rows and
 * not-duplicate pairs around the file's dates, runs statements::matchStatement and builds one
 * ImportLine per line. import turns the ticked lines into added rows, pointings and not-duplicate
 * pairs and saves the source binding; balanceCheck sets a closing balance the file states against
 * the book's bank balance on that date.
 */
#include "session/StatementImport.h"

#include "core/BookLimits.h"
#include "core/CountedAmount.h"
#include "core/Currency.h"
#include "core/EntryAmounts.h"
#include "core/EntryChecks.h"
#include "core/Numbers.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "statements/LabelRules.h"
#include "statements/ModeGuess.h"
#include "statements/StatementMatching.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace talvane {

namespace {

using statements::LineState;
using statements::StatementLine;

// The action named to requireWritable before a preview is built.
const QString Importing = QStringLiteral("l'import du relevé");

// How far from the file's dates a row of the book may be one of its lines: a cheque is valid a year and
// eight days; a card payment is booked up to a few days after it was made.
constexpr int ChequeDaysBefore = 373;
// Rows that are not cheques are looked for from this many days before the file's first booking
// date.
constexpr int PointDaysBefore = 7;
// Bank links are read this many days on either side of the file's booking dates.
constexpr int LinkDaysAround = 40;
// The past operations whose posts are proposed for the new lines.
constexpr int PostHistoryDays = 365;

// Gives the account-source setting for a date order; day-month-year is also the fallback text.
QString orderSetting(statements::DateOrder order)
{
    switch (order) {
    case statements::DateOrder::YearMonthDay:
        return QStringLiteral("AMJ");
    case statements::DateOrder::MonthDayYear:
        return QStringLiteral("MJA");
    case statements::DateOrder::DayMonthYear:
        break;
    }
    return QStringLiteral("JMA");
}

// The inverse of orderSetting. Any other text, an empty one included, gives nullopt and leaves the
// option unset.
std::optional<statements::DateOrder> orderFromSetting(const QString &text)
{
    if (text == QLatin1String("JMA"))
        return statements::DateOrder::DayMonthYear;
    if (text == QLatin1String("AMJ"))
        return statements::DateOrder::YearMonthDay;
    if (text == QLatin1String("MJA"))
        return statements::DateOrder::MonthDayYear;
    return std::nullopt;
}

} // namespace

QString BalanceCheck::text() const
{
    // Compares to the cent: a difference of 0.003 rounds to 0 and shows no gap, while 0.02 shows
    // one.
    const bool equal = std::llround(difference() * 100.0) == 0;
    return QStringLiteral("Solde du relevé au %1 : %2 ; solde en banque du livre à cette date : %3%4.")
        .arg(date.toString(QStringLiteral("dd/MM/yyyy")), frenchAmountText(stated), frenchAmountText(book),
             equal ? QString() : QStringLiteral(" ; écart : %1").arg(frenchAmountText(difference())));
}

QString stateText(ImportState state)
{
    switch (state) {
    case ImportState::New:
        return QStringLiteral("nouvelle");
    case ImportState::Present:
        return QStringLiteral("déjà présente");
    case ImportState::Probable:
        return QStringLiteral("doublon probable");
    case ImportState::ToPoint:
        return QStringLiteral("à pointer");
    case ImportState::Rejected:
        break;
    }
    return QStringLiteral("rejetée");
}

// Ticked new and probable lines count as added, and ticked lines to point as pointed. Unticked new
// and to-point lines are left, and unticked probable ones count as probable. Lines of other file
// accounts join the reader's skipped count.
ImportCounts ImportPreview::counts() const
{
    ImportCounts counts;
    counts.skipped = reading.skipped + otherAccountLines;
    for (const ImportLine &line : lines) {
        switch (line.state) {
        case ImportState::New:
            ++(line.ticked ? counts.added : counts.left);
            break;
        case ImportState::Present:
            ++counts.present;
            break;
        case ImportState::Probable:
            ++(line.ticked ? counts.added : counts.probable);
            break;
        case ImportState::ToPoint:
            ++(line.ticked ? counts.pointed : counts.left);
            break;
        case ImportState::Rejected:
            ++counts.rejected;
            break;
        }
    }
    return counts;
}

// When both warnings apply, only the bound-key one is returned; an empty text means there is
// nothing to warn about.
QString ImportPreview::accountWarning() const
{
    if (boundKey)
        return QStringLiteral(
                   "Ce fichier est celui du compte bancaire « %1 », alors que le compte « %2 » reçoit "
                   "les relevés du compte bancaire « %3 ». Importer quand même ?")
            .arg(fileKey, account, *boundKey);
    if (keyAccount)
        return QStringLiteral("Le compte bancaire « %1 » de ce fichier est déjà lié au compte « %2 », pas au "
                              "compte « %3 ». Importer quand même ?")
            .arg(fileKey, *keyAccount, account);
    return {};
}

StatementImport::StatementImport(Book &book, const EnvironmentModels &models) : m_book(book), m_models(models)
{
}

// The row's signed amount in euro cents. A book in another currency takes its counter-value in
// euros first, then everything is rounded to the nearest cent.
qint64 StatementImport::bankCents(const Operation &row) const
{
    const double amount = CountedAmount::incremental(row).signedAmount();
    const DefaultCurrency currency = m_book.accounts().currency();
    return std::llround((currency.isEuro() ? amount : currency::counterValue(amount, currency)) * 100.0);
}

// Converts bank cents into the book currency. A non-euro book converts the absolute amount with
// the rates list and restores the sign, so -1234 cents converts 12.34 euros and negates the
// result. Throws UserError when no conversion is possible.
double StatementImport::toBookAmount(qint64 cents) const
{
    const DefaultCurrency currency = m_book.accounts().currency();
    const double amount = double(cents) / 100.0;
    if (currency.isEuro())
        return amount;
    const std::optional<entry::Conversion> converted =
        entry::conversionDevise(std::abs(amount), currency::Euro, currency, m_models.rateList());
    if (!converted)
        throw UserError(
            QStringLiteral("Les montants du relevé, en euros, ne peuvent pas être convertis dans la "
                           "devise du livre."));
    return amount < 0 ? -converted->amount : converted->amount;
}

// Opens and reads the file itself, refusing one that cannot be opened, that exceeds m_maximumBytes
// or that fails while being read. It then hands the bytes to the other overload, with the bare
// file name for messages.
ImportPreview StatementImport::preview(const QString &account, const QString &path,
                                       const statements::ReadOptions &options) const
{
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(path, file.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded; the message gives
    // the size in whole mebibytes, rounded down.
    if (file.size() > m_maximumBytes)
        throw UserError(
            QStringLiteral("Le fichier « %1 » fait %2 Mo : c'est bien plus qu'un relevé de banque "
                           "(quelques centaines de ko). Il n'a pas été lu.")
                .arg(shown)
                .arg(file.size() / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw UserError(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(path, file.errorString()));
    return preview(account, shown, bytes, options);
}

// options is taken by value, so the account's saved mapping and date order can fill its empty
// fields without touching the caller's copy.
ImportPreview StatementImport::preview(const QString &account, const QString &fileName,
                                       const QByteArray &bytes, statements::ReadOptions options) const
{
    Journal &journal = m_book.journal();
    // Called before any parsing, so a journal that cannot take the import stops the preview at
    // once.
    journal.requireWritable(Importing);
    if (m_book.accounts().slotOf(account) == 0)
        throw UserError(QStringLiteral("Le compte « %1 » n'existe pas.").arg(account));
    const std::optional<AccountSource> source = journal.accountSource(account);
    if (source) {
        // Saved settings only fill gaps: a mapping or date order passed by the caller wins.
        if (!options.mapping && !source->csvMapping.isEmpty())
            options.mapping = statements::mappingFromSetting(source->csvMapping);
        if (!options.qifDateOrder)
            options.qifDateOrder = orderFromSetting(source->dateOrder);
    }
    ImportPreview preview;
    preview.account = account;
    preview.fileName = fileName;
    // The hash of the exact bytes identifies the file; matchStatement receives it along with the
    // hashes of earlier imports.
    preview.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    preview.reading = statements::readStatementFile(bytes, options);
    preview.mapping = options.mapping;
    if (!preview.reading.refusal.isEmpty())
        throw UserError(QStringLiteral("« %1 » : %2").arg(fileName, preview.reading.refusal));
    // A file that still needs a column mapping returns unmatched, with no lines built, so the
    // caller can supply a mapping and call again.
    if (preview.reading.needsMapping)
        return preview;
    // Only when both lists are empty did the file hold nothing; rejected lines alone still give a
    // preview.
    if (preview.reading.lines.empty() && preview.reading.rejected.empty())
        throw UserError(
            QStringLiteral("« %1 » ne contient aucune opération : l'export est vide. Vérifiez la période "
                           "choisie sur le site de la banque.")
                .arg(fileName));
    // The file's account: the one bound to this account when the file has several, else its first.
    const QStringList &keys = preview.reading.accountKeys;
    if (source && keys.contains(source->fileKey))
        preview.fileKey = source->fileKey;
    else if (!keys.isEmpty())
        preview.fileKey = keys.front();
    rematch(preview);
    return preview;
}

// Can run again after fileKey changes: it clears and recomputes the warnings, the filtered lines
// and every ImportLine.
void StatementImport::rematch(ImportPreview &preview) const
{
    Journal &journal = m_book.journal();
    const QString &account = preview.account;
    preview.boundKey.reset();
    preview.keyAccount.reset();
    const std::optional<AccountSource> source = journal.accountSource(account);
    if (!preview.fileKey.isEmpty()) {
        // boundKey means this account already receives another file account; keyAccount means this
        // file account already feeds another account.
        if (source && !source->fileKey.isEmpty() && source->fileKey != preview.fileKey)
            preview.boundKey = source->fileKey;
        const std::optional<QString> bound = journal.accountOfFileKey(preview.fileKey);
        if (bound && *bound != account)
            preview.keyAccount = bound;
    }

    // The lines of the chosen file account; the others are skipped and counted.
    std::vector<StatementLine> lines;
    preview.otherAccountLines = 0;
    for (const StatementLine &line : preview.reading.lines) {
        // Lines without a key, and all lines when no file key is chosen, are kept.
        if (!line.accountKey.isEmpty() && !preview.fileKey.isEmpty() && line.accountKey != preview.fileKey)
            ++preview.otherAccountLines;
        else
            lines.push_back(line);
    }

    statements::BookSide book;
    QHash<qint64, Operation> rows;
    if (!lines.empty()) {
        // first and last span the booking dates of the kept lines and set every window below.
        QDate first = lines.front().booking;
        QDate last = first;
        for (const StatementLine &line : lines) {
            first = std::min(first, line.booking);
            last = std::max(last, line.booking);
        }
        // Every import record of the account is read; undone imports are left out of the known
        // files.
        for (const ImportRecord &record : journal.imports(account, std::numeric_limits<int>::max())) {
            if (!record.undone)
                book.files.push_back({record.sha256, record.importedAt});
        }
        for (const BankLink &link :
             journal.bankLinks(account, first.addDays(-LinkDaysAround), last.addDays(LinkDaysAround))) {
            book.imported.push_back({int(link.number), link.bankId, link.fingerprint, link.occurrence,
                                     link.booking, link.card, link.cents});
        }
        // A year back only for the cheques, and only when the file has some: otherwise the days around it.
        const bool cheques = std::any_of(lines.begin(), lines.end(),
                                         [](const StatementLine &line) { return line.cheque.has_value(); });
        const QDate from = first.addDays(-PointDaysBefore);
        // Reads rows from 373 days before the first date when the file has cheques, from 7 days
        // before otherwise, and up to 3 days after the last date.
        for (const Operation &row : journal.pointableRows(
                 account, cheques ? first.addDays(-ChequeDaysBefore) : from, last.addDays(3))) {
            // Inside the wider cheque window, only cheques may be older than the 7-day window.
            // With a first date of 10 March, a card row of 1 March is dropped, while a cheque of
            // the previous June is kept.
            if (row.date < from && !row.cheque)
                continue;
            book.manual.push_back(
                {int(*row.number), row.date, bankCents(row), row.cheque, row.label, row.mode});
            // Keeps the full Operation by number, so candidates below need no second journal read.
            rows.insert(*row.number, row);
        }
        for (const NotDuplicatePair &pair : journal.notDuplicates(account))
            book.notDuplicates.push_back({pair.fingerprint, pair.occurrence, int(pair.number)});
    }
    // Compared in the bank's euros, exact to the cent: an amount typed in francs is converted to euros
    // and rounded, as the bank rounded it (the other way, a euro amount converted to francs may miss the
    // typed francs by a centime).
    const statements::MatchResult result = statements::matchStatement(account, lines, preview.sha256, book);
    preview.alreadyImportedOn = result.alreadyImportedOn;

    // The posts of the account's past operations, by their compared label: the latest one is proposed.
    QHash<QString, QString> posts;
    if (!lines.empty()) {
        const QDate last = std::max_element(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
                               return a.booking < b.booking;
                           })->booking;
        // A household's labels repeat (the rent, the bakery): each one is compared once. Later rows come
        // later, so that the latest post of a compared label wins.
        QHash<QString, QString> compared;
        // Label and post pairs from the year before the last booking date. Each distinct label is
        // normalised once, and later pairs overwrite earlier ones in posts.
        for (const auto &[label, post] : journal.labelPosts(account, last.addDays(-PostHistoryDays), last)) {
            auto known = compared.find(label);
            if (known == compared.end())
                known = compared.insert(label, statements::normalisedLabel(label));
            posts.insert(*known, post);
        }
    }
    const QStringList modes = m_models.modeList();

    // Lines are rebuilt from scratch: matched lines in reading order, then rejected lines, then a
    // stable sort by file line interleaves them.
    preview.lines.clear();
    preview.lines.reserve(lines.size() + preview.reading.rejected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StatementLine &bank = lines[i];
        const statements::LineMatch &match = result.lines[i];
        ImportLine line;
        line.fileLine = bank.fileLine;
        line.bank = bank;
        line.ticked = match.ticked;
        line.reusedBankId = match.reusedBankId;
        line.fingerprint = match.fingerprint;
        switch (match.state) {
        case LineState::New:
            line.state = ImportState::New;
            break;
        case LineState::AlreadyPresent:
            line.state = ImportState::Present;
            // An already present line is never left ticked, whatever the matcher proposed.
            line.ticked = false;
            break;
        case LineState::ProbableDuplicate:
            line.state = ImportState::Probable;
            break;
        case LineState::ToPoint:
            line.state = ImportState::ToPoint;
            break;
        }
        // Candidates outside the loaded rows are fetched one by one; a number the journal no
        // longer finds is dropped.
        for (const int number : match.candidates) {
            if (rows.contains(number))
                line.candidates.push_back(rows.value(number));
            else if (const std::optional<Operation> row = journal.find(number))
                line.candidates.push_back(*row);
        }
        // Only new and probable lines get a draft row, since only they are added by import.
        if (line.state == ImportState::New || line.state == ImportState::Probable) {
            Operation &row = line.row;
            row.account = account;
            row.date = bank.booking;
            const QString compared = statements::normalisedLabel(bank.label);
            const QString mode = statements::guessedMode(bank, compared);
            // A guessed mode that is not in the mode list leaves the mode empty.
            row.mode = modes.contains(mode) ? mode : QString();
            row.label = bank.label.left(book::LabelLength);
            row.post = posts.value(compared);
            const double amount = toBookAmount(bank.cents);
            // Negative cents make a debit of the positive amount. The statement's cheque number is
            // kept only when the guessed mode is the cheque mode.
            if (bank.cents < 0) {
                row.debit = -amount;
                if (bank.cheque && row.mode == QLatin1String(ChequeMode))
                    row.cheque = bank.cheque;
            } else {
                row.credit = amount;
            }
            row.cleared = QStringLiteral("E");
            row.automatic = QStringLiteral(" ");
        }
        preview.lines.push_back(std::move(line));
    }
    for (const statements::RejectedLine &rejected : preview.reading.rejected) {
        ImportLine line;
        line.fileLine = rejected.fileLine;
        line.state = ImportState::Rejected;
        line.reason = rejected.reason;
        preview.lines.push_back(std::move(line));
    }
    // The sort is stable, so lines sharing a file line keep their order.
    std::stable_sort(preview.lines.begin(), preview.lines.end(),
                     [](const ImportLine &a, const ImportLine &b) { return a.fileLine < b.fileLine; });
}

// Builds one batch from the preview and hands it to Book::importStatement. Only ticked lines
// produce rows, links or pairs; the record's counts come from counts().
Book::ImportDone StatementImport::import(const ImportPreview &preview)
{
    Book::ImportBatch batch;
    const ImportCounts counts = preview.counts();
    ImportRecord &record = batch.record;
    record.account = preview.account;
    record.fileName = preview.fileName;
    record.sha256 = preview.sha256;
    record.format = preview.reading.format;
    record.preset = preview.reading.preset;
    record.added = counts.added;
    record.pointed = counts.pointed;
    record.present = counts.present;
    record.probable = counts.probable;
    record.rejected = counts.rejected;
    // Unticked lines are recorded as skipped, together with the lines the reader and the account
    // filter skipped.
    record.skipped = counts.skipped + counts.left;
    for (const ImportLine &line : preview.lines) {
        if (!line.ticked)
            continue;
        BankLink link;
        link.account = preview.account;
        link.bankId = line.bank.bankId;
        link.fingerprint = line.fingerprint.key;
        link.occurrence = line.fingerprint.rank;
        link.booking = line.bank.booking;
        link.value = line.bank.value;
        link.card = line.bank.card;
        link.bankLabel = line.bank.label;
        link.cents = line.bank.cents;
        switch (line.state) {
        // A ticked probable duplicate is added like a new line, and each of its candidates is
        // recorded as not a duplicate of it.
        case ImportState::Probable:
            for (const Operation &candidate : line.candidates)
                batch.notDuplicates.push_back(
                    {preview.account, line.fingerprint.key, line.fingerprint.rank, *candidate.number});
            [[fallthrough]];
        case ImportState::New:
            batch.added.emplace_back(line.row, link);
            break;
        case ImportState::ToPoint:
            // Pointing needs a chosen candidate within range; otherwise nothing is written for
            // this line.
            if (line.chosen >= 0 && std::size_t(line.chosen) < line.candidates.size()) {
                link.number = *line.candidates[std::size_t(line.chosen)].number;
                batch.pointed.push_back(link);
            }
            break;
        case ImportState::Present:
        case ImportState::Rejected:
            break;
        }
    }
    // Starts from the saved source so earlier settings survive, and sets the file key only when
    // none is bound yet.
    AccountSource source = m_book.journal().accountSource(preview.account).value_or(AccountSource{});
    source.account = preview.account;
    if (!preview.fileKey.isEmpty() && source.fileKey.isEmpty())
        source.fileKey = preview.fileKey; // the first import binds the file's account
    // A guessed date order is not saved; only one the file settled is.
    if (preview.reading.dateOrder && !preview.reading.dateOrderGuessed)
        source.dateOrder = orderSetting(*preview.reading.dateOrder);
    // The mapping is saved only when the reader used the mapped preset.
    if (preview.mapping && preview.reading.preset == QLatin1String(statements::MappedPreset))
        source.csvMapping = statements::toSetting(*preview.mapping);
    batch.source = source;
    return m_book.importStatement(batch);
}

// Takes the last dated closing balance that belongs to the chosen file account, or that has no key
// on either side. It then rebuilds the book's bank balance as of that date.
std::optional<BalanceCheck> StatementImport::balanceCheck(const ImportPreview &preview) const
{
    const statements::StatedBalance *stated = nullptr;
    for (const statements::StatedBalance &balance : preview.reading.closingBalances) {
        if (balance.date.isValid() && (preview.fileKey.isEmpty() || balance.accountKey.isEmpty() ||
                                       balance.accountKey == preview.fileKey))
            stated = &balance;
    }
    if (!stated)
        return std::nullopt;
    AccountBook &accounts = m_book.accounts();
    const int slot = accounts.slotOf(preview.account);
    if (slot == 0)
        return std::nullopt;
    // The bank balance now, less the cleared rows dated after the statement's date.
    double book = accounts.bankBalance(slot);
    // Cleared rows dated after the statement are taken back out: a bank balance of 500 with a
    // cleared -20 row dated after gives 520.
    for (const Operation &row :
         m_book.journal().month(preview.account, stated->date.addDays(1), QDate(9999, 12, 31))) {
        if (row.isCleared())
            book -= CountedAmount::incremental(row).signedAmount();
    }
    BalanceCheck check;
    check.date = stated->date;
    // Both figures are in the book's currency: the stated cents go through toBookAmount, and the
    // book total is rounded to the cent.
    check.stated = toBookAmount(stated->cents);
    check.book = std::round(book * 100.0) / 100.0;
    return check;
}

} // namespace talvane
