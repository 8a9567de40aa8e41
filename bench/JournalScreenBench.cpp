/*
 * Drives the journal screen as a user would, choosing list entries, typing and tabbing out of
 * boxes, clicking buttons and pressing Enter on the grid, and times each action against plain SQL
 * that makes the same change through a raw connection to the same copy of the book. ScreenBench
 * builds the account book, models, fixed clock and Book once, opens the screen, and logs the
 * carry-over of that first opening without timing it. measureJournalScreen then runs the measures
 * in a fixed order, because m_benchRow carries a row from one to the next: add sets it, modify
 * replaces it and toggle selects it. Every check reads rows back through the raw connection and
 * requires that no prompt was raised.
 */
#include "JournalScreenBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "ScreenDriving.h"
#include "Stopwatch.h"
#include "core/Clock.h"
#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/AutomaticCarry.h"
#include "session/BalanceRecompute.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "session/JournalMonthModel.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/journal/TOperation.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace talvane::bench {

namespace {

// Inside the generated ten years, in the month that the month_view line reads.
const QDate Today(2021, 6, 15);
// The month of Today that the grid shows for Account once the screen is open.
const QDate MonthFirst(2021, 6, 1);
const QDate MonthLast(2021, 6, 30);
const QString Account = QStringLiteral("COURANT");
const QString CardMode = QStringLiteral("CARTE BANCAIRE");

// Rounds per side: opening the screen, then each single-row action.
constexpr int OpenRounds = 9;
constexpr int ActionRounds = 21;
constexpr int CarryRounds = 5;
// 100 series carried for 12 months each, so every carry round must write 1,200 rows.
constexpr int CarrySeries = 100;
constexpr int CarryMonths = 12;

// A fixed today keeps every measure on the same month and day, whatever the real date.
class BenchClock final : public Clock
{
public:
    QDate today() const override { return Today; }
};

QString addedLabel(int round)
{
    return QStringLiteral("Achat essai %1").arg(round);
}

QString modifiedLabel(int round)
{
    return QStringLiteral("Achat corrige %1").arg(round);
}

double amountOf(int round)
{
    // Whole numbers plus 0.25, e.g. round 3 gives 13.25, which is exact in binary, so the checks
    // can compare debits with ==.
    return 10.25 + round;
}

QString amountText(int round)
{
    // Two decimals with a point, e.g. "13.25", as typed in the debit box.
    return QString::number(amountOf(round), 'f', 2);
}

// The row that the screen writes for a card debit of today, in the columns of an INSERT after the number.
QVariantList cardDebit(const QString &label, double amount, const QString &post)
{
    // Ten values in InsertRow's column order: no cheque number, no credit, not cleared, and
    // AUTOMATISE set to a space.
    return {Account,    Today.toString(Qt::ISODate), CardMode, QVariant(), label, post, amount, QVariant(),
            QVariant(), QStringLiteral(" ")};
}

// NUMOPERATION is left out, so the database numbers each row; lastNumber reads that number back.
const QString InsertRow =
    QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, NUMCHEQUE, LIBELLE, "
                   "POSTECONCERNE, DEPENSE, RECETTE, ENREGISTRE, AUTOMATISE) VALUES (?,?,?,?,?,?,?,?,?,?)");

// The screen on a copy of the journal, opened once (its first opening carries every automatic series of
// the generated journal up to today, which no measure includes), on the month of today of Account.
class ScreenBench
{
public:
    explicit ScreenBench(const QString &directory);

    void measureOpen();
    void measureAdd();
    void measureModify();
    void measureToggle();
    void measureDelete();
    void measureCarryOver();
    // Undo and redo of a delete and of a modify, by the screen's buttons, against the plain SQL of the
    // same change in one transaction.
    void measureUndoRedo();
    // The start-up purge of binned rows older than the days kept.
    void measureBinPurge();

private:
    // A row added through the screen and loaded, ready for "Supprimer" or "Modifier"; its number.
    qint64 addAndLoad(int round);
    // A row added through the screen, then changed by "Modifier" to the amount of round + 1; the old
    // number.
    qint64 addAndModify(int round);
    // Finds a child of the screen by object name and throws when there is none, so a renamed
    // control fails the measure at once.
    template <typename T> T *control(const char *name) const
    {
        T *found = m_screen->findChild<T *>(QLatin1String(name));
        if (!found)
            throw UserError(QStringLiteral("Le contrôle %1 est introuvable.").arg(QLatin1String(name)));
        return found;
    }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    // The user picks an entry of a list: its handler runs.
    void choose(const char *list, const QString &text);
    // Types into a box and leaves it with Tab: its exit handling runs.
    void type(const char *box, const QString &text);
    // Fills the entry area for a card debit of today, as a user does.
    void enterDebit(const QString &label, const QString &amount);
    // Scans the grid for the row whose NumberRole is number; -1 when that operation is not shown.
    int gridRowOf(qint64 number) const;
    // Makes the row current in the grid, then loads it as Enter on the grid does.
    void selectRow(qint64 number);
    void loadRow(qint64 number);

    // The largest number in the whole table, whichever side wrote last, so each side reads it
    // right after its own write.
    qint64 lastNumber()
    {
        return m_raw.value(QStringLiteral("SELECT MAX(NUMOPERATION) FROM BANQUE")).toLongLong();
    }
    bool exists(qint64 number)
    {
        return m_raw.value(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE NUMOPERATION = ?"), {number})
                   .toInt() == 1;
    }
    QString cleared(qint64 number)
    {
        return m_raw.value(QStringLiteral("SELECT ENREGISTRE FROM BANQUE WHERE NUMOPERATION = ?"), {number})
            .toString();
    }
    // The row's label and debit are as typed, and the row is of Account on today.
    void expectWritten(const char *measure, qint64 number, const QString &label, double amount);

    // m_copy comes first, so m_journal and m_raw are built on the copy's path; m_book needs the
    // journal, the accounts and the clock declared before it.
    FreshCopy m_copy;
    Journal m_journal;
    AccountBook m_accounts;
    EnvironmentModels m_models;
    BenchClock m_clock;
    Book m_book{m_journal, m_accounts, m_clock};
    KeptPrompts m_prompts;
    NoHelp m_help;
    RawConnection m_raw;
    // Made in the constructor body once the book and models are ready; as the last member it is
    // destroyed first, before the book it uses.
    std::unique_ptr<TOperation> m_screen;
    qint64 m_benchRow = 0; // the latest row that a measure wrote through the screen
};

ScreenBench::ScreenBench(const QString &directory)
    : m_copy(directory), m_journal(m_copy.path(), QString::fromLatin1(JournalGenerator::TablePassword)),
      m_raw(m_copy.path())
{
    m_journal.open();
    const QStringList names = JournalGenerator::accountNames();
    for (int slot = 1; slot <= int(names.size()); ++slot) {
        m_accounts.setName(slot, names.at(slot - 1));
        m_accounts.setOpeningText(slot, QStringLiteral("1500.00"));
        // Each of the ten slots gets its name, the opening text 1500.00 and balances computed from
        // that same 1500.0.
        m_accounts.setBalances(slot, balances::calculSoldes(m_journal, names.at(slot - 1), 1500.0));
    }
    m_models.setModes(settings::defaultModes());
    m_models.setExpensePosts(settings::defaultExpensePosts());
    m_models.setIncomePosts(settings::defaultIncomePosts());
    m_models.setRates(currency::firstRunRates());

    // The timer spans building the screen until it is active; the rows added meanwhile are the
    // automatic series that the first opening carried.
    const qint64 before = lastNumber();
    QElapsedTimer timer;
    timer.start();
    m_screen = std::make_unique<TOperation>(m_book, m_models, m_clock, m_prompts, m_help);
    m_screen->show();
    m_screen->activateWindow();
    // qWaitForWindowActive waits for the window manager to make the window active; if it does not,
    // the measure fails.
    expect(QTest::qWaitForWindowActive(m_screen.get()), "journal_open",
           QStringLiteral("l'écran n'est pas devenu actif"));
    std::fprintf(stderr, "journal screen: the first opening carried %lld automatic operations in %lld ms\n",
                 lastNumber() - before, timer.elapsed());
    m_prompts.clear(); // that carry-over's day corrections
    // Picking the account after the opening is also required to raise no prompt.
    choose("ComboCompte", Account);
    m_prompts.expectNone("journal_open");
}

void ScreenBench::choose(const char *list, const QString &text)
{
    QComboBox *combo = control<QComboBox>(list);
    // Only an exact text match is accepted; a missing entry fails the measure.
    const int index = combo->findText(text, Qt::MatchExactly);
    expect(index >= 0, list, QStringLiteral("pas d'entrée %1").arg(text));
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so it
    // is emitted here to run the screen's handler.
    emit combo->activated(index);
}

void ScreenBench::type(const char *box, const QString &text)
{
    QLineEdit *edit = control<QLineEdit>(box);
    // Focus, select all and Delete empty the box; the typed text follows, and Tab leaves the box
    // so its exit handling runs before the events are handled.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

void ScreenBench::enterDebit(const QString &label, const QString &amount)
{
    choose("Moyens", CardMode);
    type("Saisie_Libelle", label);
    type("Saisie_Debit", amount);
    // Leaving the amount box offers the expense posts, the first one chosen.
    expect(control<QComboBox>("ListePosteConcerne")->currentIndex() == 0, "saisie",
           QStringLiteral("la sortie de la dépense n'a pas proposé les postes"));
}

int ScreenBench::gridRowOf(qint64 number) const
{
    const QAbstractItemModel *model = control<QTableView>("DBGrid1")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(JournalMonthModel::NumberRole).toLongLong() == number)
            return row;
    }
    return -1;
}

void ScreenBench::selectRow(qint64 number)
{
    const int row = gridRowOf(number);
    expect(row >= 0, "grille", QStringLiteral("l'opération n° %1 n'est pas affichée").arg(number));
    QTableView *grid = control<QTableView>("DBGrid1");
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void ScreenBench::loadRow(qint64 number)
{
    selectRow(number);
    QTableView *grid = control<QTableView>("DBGrid1");
    grid->setFocus(Qt::MouseFocusReason);
    // Return is sent to the focused grid, as a user loads a row; afterwards the screen's loaded
    // number must be that row's.
    QTest::keyClick(grid, Qt::Key_Return);
    expect(m_screen->loadedNumber() == number, "chargement",
           QStringLiteral("l'opération n° %1 n'a pas été chargée").arg(number));
}

void ScreenBench::expectWritten(const char *measure, qint64 number, const QString &label, double amount)
{
    QSqlQuery row = m_raw.execute(
        QStringLiteral(
            "SELECT COMPTEBANCAIRE, DATEOPERATION, LIBELLE, DEPENSE FROM BANQUE WHERE NUMOPERATION = ?"),
        {number});
    // Account, today's date, label and debit must all match the typed values, or the measure fails
    // naming the operation's number.
    expect(row.next() && row.value(0).toString() == Account &&
               row.value(1).toString() == Today.toString(Qt::ISODate) && row.value(2).toString() == label &&
               row.value(3).toDouble() == amount,
           measure, QStringLiteral("l'opération n° %1 n'est pas celle qui a été saisie").arg(number));
}

void ScreenBench::measureOpen()
{
    // The number of Account's rows in the month, which the grid must show after each opening.
    const qint64 shown =
        m_raw
            .value(
                QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE COMPTEBANCAIRE = ? AND DATEOPERATION >= ? "
                               "AND DATEOPERATION <= ?"),
                {Account, MonthFirst.toString(Qt::ISODate), MonthLast.toString(Qt::ISODate)})
            .toLongLong();
    const QTableView *grid = control<QTableView>("DBGrid1");
    // Events are handled untimed; only FormActivate is timed. The check wants every row of the
    // month shown and a current row in the grid.
    const Side ours{
        [](int) { QApplication::processEvents(); }, [&](int) { m_screen->FormActivate(); },
        [&](int) {
            m_prompts.expectNone("journal_open");
            expect(grid->model()->rowCount() == shown && grid->currentIndex().isValid(), "journal_open",
                   QStringLiteral("la grille ne montre pas les %1 opérations du mois").arg(shown));
        }};
    double sink = 0;
    const Side plain{Untimed,
                     [&](int) { sink += rawMonthView(m_raw.database(), Account, MonthFirst, MonthLast); }};
    printLine("journal_open", pairedMediansMs(OpenRounds, ours, plain));
    // Keeps sink in use, so the plain side's results feed a value the code reads.
    if (sink == 0.12345)
        std::puts("");
}

void ScreenBench::measureAdd()
{
    // Each side reads the number it wrote right after writing it: the other side's rows never come between.
    const Side ours{[&](int round) { enterDebit(addedLabel(round), amountText(round)); },
                    [&](int) { click("BtAjouter"); },
                    [&](int round) {
                        m_prompts.expectNone("journal_add");
                        // Read right after the add, before the plain side writes; modify and
                        // toggle then work on this row.
                        m_benchRow = lastNumber();
                        expectWritten("journal_add", m_benchRow, addedLabel(round), amountOf(round));
                        expect(gridRowOf(m_benchRow) >= 0, "journal_add",
                               QStringLiteral("la grille n'a pas suivi"));
                    }};
    // The first default expense post, which enterDebit requires the screen to have picked.
    const QString post = settings::defaultExpensePosts().value(0);
    const Side plain{
        Untimed,
        [&](int round) { m_raw.run(InsertRow, cardDebit(addedLabel(round), amountOf(round), post)); },
        [&](int round) {
            // lastNumber here is the row this side just wrote, since the screen side has already
            // finished its round.
            expectWritten("journal_add (SQL)", lastNumber(), addedLabel(round), amountOf(round));
        }};
    printLine("journal_add", pairedMediansMs(ActionRounds, ours, plain));
}

void ScreenBench::measureModify()
{
    qint64 loaded = 0;
    const Side ours{
        [&](int round) {
            // Starts from the row the previous round or measureAdd left, so measureAdd must run
            // first.
            loaded = m_benchRow;
            loadRow(loaded);
            type("Saisie_Libelle", modifiedLabel(round));
            type("Saisie_Debit", amountText(round + 1));
        },
        [&](int) { click("BtModifier"); },
        [&](int round) {
            m_prompts.expectNone("journal_modify");
            m_benchRow = lastNumber();
            // A modify replaces the row: the old number must be gone and the new one larger; the
            // new row becomes the one the next round loads.
            expect(!exists(loaded) && m_benchRow > loaded, "journal_modify",
                   QStringLiteral("l'opération n° %1 n'a pas été remplacée").arg(loaded));
            expectWritten("journal_modify", m_benchRow, modifiedLabel(round), amountOf(round + 1));
            expect(gridRowOf(m_benchRow) >= 0, "journal_modify", QStringLiteral("la grille n'a pas suivi"));
        }};
    // The plain side replaces rows of its own, from one written here; it keeps the number of its last row,
    // read right after writing it, since the screen's rows come between.
    const QString post = settings::defaultExpensePosts().value(0);
    // The plain side's first row is written once here, with the labels and amount of round 0.
    m_raw.run(InsertRow, cardDebit(addedLabel(0), amountOf(0), post));
    qint64 replaced = lastNumber();
    const Side plain{
        Untimed,
        [&](int round) {
            // Delete and insert in one transaction, the same replacement the screen makes.
            m_raw.transaction([&] {
                m_raw.execute(QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = ?"), {replaced});
                m_raw.execute(InsertRow, cardDebit(modifiedLabel(round), amountOf(round + 1), post));
            });
        },
        [&](int round) {
            expect(!exists(replaced), "journal_modify (SQL)", QStringLiteral("ancienne ligne restée"));
            // The new row is the one the next plain round replaces.
            replaced = lastNumber();
            expectWritten("journal_modify (SQL)", replaced, modifiedLabel(round), amountOf(round + 1));
        }};
    printLine("journal_modify", pairedMediansMs(ActionRounds, ours, plain));
}

void ScreenBench::measureToggle()
{
    QString oursBefore;
    const Side ours{
        [&](int) {
            // Selects the row that the modify measure left and notes its mark before the click.
            selectRow(m_benchRow);
            oursBefore = cleared(m_benchRow);
        },
        [&](int) { click("ButEnreg"); },
        [&](int) {
            m_prompts.expectNone("journal_toggle");
            // The mark must have changed, and the grid must be back on the same operation.
            expect(cleared(m_benchRow) != oursBefore, "journal_toggle", QStringLiteral("marque inchangée"));
            expect(control<QTableView>("DBGrid1")->currentIndex().row() == gridRowOf(m_benchRow),
                   "journal_toggle", QStringLiteral("la grille n'est pas revenue sur l'opération"));
        }};
    // The plain side toggles a row of its own.
    m_raw.run(InsertRow, cardDebit(addedLabel(0), amountOf(0), settings::defaultExpensePosts().value(0)));
    const qint64 target = lastNumber();
    QString plainBefore;
    const Side plain{[&](int) { plainBefore = cleared(target); },
                     [&](int) {
                         // 'E' becomes a space and any other value, null included, becomes 'E';
                         // cardDebit's null means the first round gives 'E'.
                         m_raw.run(QStringLiteral("UPDATE BANQUE SET ENREGISTRE = CASE WHEN ENREGISTRE = 'E' "
                                                  "THEN ' ' ELSE 'E' END WHERE NUMOPERATION = ?"),
                                   {target});
                     },
                     [&](int) {
                         expect(cleared(target) != plainBefore, "journal_toggle (SQL)",
                                QStringLiteral("marque inchangée"));
                     }};
    printLine("journal_toggle", pairedMediansMs(ActionRounds, ours, plain));
}

void ScreenBench::measureDelete()
{
    qint64 oursRemoved = 0;
    // Adding and loading the row to delete is untimed setup; only the click on Supprimer is timed.
    const Side ours{[&](int round) {
                        enterDebit(addedLabel(round), amountText(round));
                        click("BtAjouter");
                        m_prompts.expectNone("journal_delete");
                        oursRemoved = lastNumber();
                        loadRow(oursRemoved);
                    },
                    [&](int) { click("BtSupprimer"); },
                    [&](int) {
                        m_prompts.expectNone("journal_delete");
                        expect(!exists(oursRemoved) && gridRowOf(oursRemoved) < 0, "journal_delete",
                               QStringLiteral("l'opération n° %1 est restée").arg(oursRemoved));
                    }};
    const QString post = settings::defaultExpensePosts().value(0);
    qint64 plainRemoved = 0;
    const Side plain{
        [&](int round) {
            // Each plain round deletes a row of its own, inserted just before and read back at
            // once.
            m_raw.run(InsertRow, cardDebit(addedLabel(round), amountOf(round), post));
            plainRemoved = lastNumber();
        },
        [&](int) { m_raw.run(QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = ?"), {plainRemoved}); },
        [&](int) { expect(!exists(plainRemoved), "journal_delete (SQL)", QStringLiteral("ligne restée")); }};
    printLine("journal_delete", pairedMediansMs(ActionRounds, ours, plain));
}

// Needs the series of the generated journal to be up to date, as the screen's first opening leaves
// them, so only the series written here are carried.
void ScreenBench::measureCarryOver()
{
    // The series: one automatic debit each, twelve months behind today on a day that today has reached,
    // so that each is carried twelve times. Every series of the generated journal is up to date already.
    const QStringList accounts = JournalGenerator::accountNames();
    const QStringList modes = {CardMode, QStringLiteral("LIQUIDE"), QStringLiteral("PRELEVEMENT"),
                               QStringLiteral("VIREMENT"), QStringLiteral("T.I.P")};
    const QStringList posts = settings::defaultExpensePosts();
    std::vector<QVariantList> series;
    for (int s = 0; s < CarrySeries; ++s) {
        // Dated a year before Today in Today's month, on day 1 + s % 15 (days 1 to 15, e.g. s = 16
        // gives day 2), never past Today's day 15, so twelve monthly occurrences are due up to
        // today.
        const QDate date(Today.year() - 1, Today.month(), 1 + s % Today.day());
        // Ten values in InsertRow's order, each series marked 'A' as automatic.
        series.push_back({accounts.at(s % accounts.size()), date.toString(Qt::ISODate),
                          modes.at(s % modes.size()), QVariant(),
                          QStringLiteral("Prelevement mensuel %1").arg(s + 1), posts.at(s % posts.size()),
                          20.0 + s, QVariant(), QStringLiteral(" "), QStringLiteral("A")});
    }
    m_raw.transaction([&] {
        for (const QVariantList &row : series)
            m_raw.execute(InsertRow, row);
    });
    const qint64 lastSeries = lastNumber();
    // Holds only if the 100 inserts took consecutive numbers ending at lastSeries.
    const qint64 firstSeries = lastSeries - CarrySeries + 1;
    // The slots' balances as they were before any carry; reset puts them back, so every round
    // starts alike.
    const AccountBook::SlotArray balancesBefore = m_accounts.allSlots();

    // What the carry-over writes, in its order: each series in number order, one month at a time.
    std::vector<QVariantList> occurrences;
    // Month-major: month 1 of each series in number order, then month 2, and so on, each with its
    // date moved that many months on.
    for (int month = 1; month <= CarryMonths; ++month) {
        for (const QVariantList &row : series) {
            QVariantList next = row;
            next[1] =
                QDate::fromString(row[1].toString(), Qt::ISODate).addMonths(month).toString(Qt::ISODate);
            next[8] = QVariant(); // a new occurrence is not cleared
            occurrences.push_back(next);
        }
    }

    // Runs before every round of both sides: removes every row after the series, marks the series
    // automatic again and restores the slots.
    const auto reset = [&](int) {
        m_raw.transaction([&] {
            m_raw.execute(QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION > ?"), {lastSeries});
            m_raw.execute(
                QStringLiteral("UPDATE BANQUE SET AUTOMATISE = 'A' WHERE NUMOPERATION BETWEEN ? AND ?"),
                {firstSeries, lastSeries});
        });
        m_accounts.setSlots(balancesBefore);
    };
    const auto check = [&](const char *measure) {
        const qint64 added =
            m_raw.value(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE NUMOPERATION > ?"), {lastSeries})
                .toLongLong();
        const qint64 marked =
            m_raw
                .value(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE NUMOPERATION >= ? AND "
                                      "AUTOMATISE = 'A'"),
                       {firstSeries})
                .toLongLong();
        // Each round must leave 1,200 new rows and exactly 100 rows marked 'A' from the first
        // series on, one per series.
        expect(added == CarrySeries * CarryMonths && marked == CarrySeries, measure,
               QStringLiteral("%1 occurrences écrites, %2 séries marquées").arg(added).arg(marked));
    };

    int carried = 0;
    // The carry's own count must also be 1,200, not just the rows found afterwards.
    const Side ours{reset, [&](int) { carried = m_book.carry(Today).carried; },
                    [&](int) {
                        expect(carried == CarrySeries * CarryMonths, "carry_over",
                               QStringLiteral("%1 occurrences reportées").arg(carried));
                        check("carry_over");
                    }};
    const Side plain{reset,
                     [&](int) {
                         m_raw.transaction([&] {
                             QSqlQuery unmark(m_raw.database());
                             unmark.prepare(
                                 QStringLiteral("UPDATE BANQUE SET AUTOMATISE = ' ' WHERE NUMOPERATION = ?"));
                             QSqlQuery insert(m_raw.database());
                             insert.prepare(InsertRow);
                             // current[k] holds the latest row number of series k; it starts at
                             // the series' own rows.
                             std::vector<qint64> current;
                             for (qint64 number = firstSeries; number <= lastSeries; ++number)
                                 current.push_back(number);
                             for (std::size_t i = 0; i < occurrences.size(); ++i) {
                                 // Occurrence i belongs to series i % 100, because occurrences
                                 // hold the series in the same order within each month: i = 100 is
                                 // series 0's second month.
                                 qint64 &number = current[i % current.size()];
                                 // The previous occurrence loses its 'A', and the inserted one, a
                                 // copy of its series, carries it on.
                                 unmark.bindValue(0, number);
                                 if (!unmark.exec())
                                     throw UserError(unmark.lastError().text());
                                 const QVariantList &values = occurrences[i];
                                 for (int v = 0; v < int(values.size()); ++v)
                                     insert.bindValue(v, values[v]);
                                 if (!insert.exec())
                                     throw UserError(insert.lastError().text());
                                 // The new row becomes the series' latest, the one the next month
                                 // unmarks.
                                 number = insert.lastInsertId().toLongLong();
                             }
                         });
                     },
                     [&](int) { check("carry_over (SQL)"); }};
    const PairedMedians medians = pairedMediansMs(CarryRounds, ours, plain);
    // Removes the last round's occurrences before the line is printed, so the later measures see
    // only the series rows.
    reset(0);
    printLine("carry_over", medians);
}

} // namespace

qint64 ScreenBench::addAndLoad(int round)
{
    enterDebit(addedLabel(round), amountText(round));
    click("BtAjouter");
    // Read right after the add, so it is the row just written.
    const qint64 number = lastNumber();
    loadRow(number);
    return number;
}

qint64 ScreenBench::addAndModify(int round)
{
    // Returns the replaced number; the replacing row is then the largest number.
    const qint64 old = addAndLoad(round);
    type("Saisie_Libelle", modifiedLabel(round));
    type("Saisie_Debit", amountText(round + 1));
    click("BtModifier");
    return old;
}

void ScreenBench::measureUndoRedo()
{
    const QString post = settings::defaultExpensePosts().value(0);
    // Puts a row back under a given number, as an undo brings an operation back under its own
    // number.
    const QString insertWithNumber = QStringLiteral(
        "INSERT INTO BANQUE (NUMOPERATION, COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, NUMCHEQUE, LIBELLE, "
        "POSTECONCERNE, DEPENSE, RECETTE, ENREGISTRE, AUTOMATISE) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    const QString deleteRow = QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = ?");
    const auto withNumber = [](qint64 number, const QVariantList &row) { return QVariantList{number} + row; };
    const auto expectQuiet = [this](const char *measure) { m_prompts.expectNone(measure); };

    // ---- a delete ----
    qint64 ours = 0;
    // Adding, loading and deleting happen in setup; only the click on Annuler is timed, and the
    // operation must be back in the table and in the grid.
    const Side undoDelete{[&](int round) {
                              ours = addAndLoad(round);
                              click("BtSupprimer");
                          },
                          [&](int) { click("BtAnnuler"); },
                          [&](int) {
                              expectQuiet("undo_delete");
                              expect(exists(ours) && gridRowOf(ours) >= 0, "undo_delete",
                                     QStringLiteral("l'opération n° %1 n'est pas revenue").arg(ours));
                          }};
    qint64 plain = 0;
    QVariantList plainRow;
    const Side sqlInsert{
        [&](int round) {
            // The values are kept, so the timed step can insert the same row again under its old
            // number.
            plainRow = cardDebit(addedLabel(round), amountOf(round), post);
            m_raw.run(InsertRow, plainRow);
            plain = lastNumber();
            m_raw.run(deleteRow, {plain});
        },
        [&](int) { m_raw.run(insertWithNumber, withNumber(plain, plainRow)); },
        [&](int) { expect(exists(plain), "undo_delete (SQL)", QStringLiteral("ligne absente")); }};
    printLine("undo_delete", pairedMediansMs(ActionRounds, undoDelete, sqlInsert));

    // Setup deletes and undoes; the timed click on Rétablir must delete the row again.
    const Side redoDelete{[&](int round) {
                              ours = addAndLoad(round);
                              click("BtSupprimer");
                              click("BtAnnuler");
                          },
                          [&](int) { click("BtRetablir"); },
                          [&](int) {
                              expectQuiet("redo_delete");
                              expect(!exists(ours), "redo_delete",
                                     QStringLiteral("l'opération n° %1 est restée").arg(ours));
                          }};
    const Side sqlDelete{
        [&](int round) {
            m_raw.run(InsertRow, cardDebit(addedLabel(round), amountOf(round), post));
            plain = lastNumber();
        },
        [&](int) { m_raw.run(deleteRow, {plain}); },
        [&](int) { expect(!exists(plain), "redo_delete (SQL)", QStringLiteral("ligne restée")); }};
    printLine("redo_delete", pairedMediansMs(ActionRounds, redoDelete, sqlDelete));

    // ---- a modify: the new row leaves, the old one comes back under its number, or the other way ----
    qint64 plainOld = 0;
    qint64 plainNew = 0;
    QVariantList oldRow;
    QVariantList newRow;
    // Writes an old row, then replaces it in one transaction, and records both numbers for the
    // undo or redo that follows.
    const auto plainModify = [&](int round) {
        oldRow = cardDebit(addedLabel(round), amountOf(round), post);
        newRow = cardDebit(modifiedLabel(round), amountOf(round + 1), post);
        m_raw.run(InsertRow, oldRow);
        plainOld = lastNumber();
        m_raw.transaction([&] {
            m_raw.execute(deleteRow, {plainOld});
            m_raw.execute(InsertRow, newRow);
        });
        plainNew = lastNumber();
    };
    qint64 oursOld = 0;
    qint64 oursNew = 0;
    const auto oursModify = [&](int round) {
        oursOld = addAndModify(round);
        // Read right after the modify, so it is the replacing row.
        oursNew = lastNumber();
    };
    const Side undoModify{oursModify, [&](int) { click("BtAnnuler"); },
                          [&](int) {
                              expectQuiet("undo_modify");
                              // Undo must bring the old number back, both in the table and in the
                              // grid, and remove the new one.
                              expect(exists(oursOld) && !exists(oursNew) && gridRowOf(oursOld) >= 0,
                                     "undo_modify", QStringLiteral("l'ancienne ligne n'est pas revenue"));
                          }};
    const Side sqlUndoModify{plainModify,
                             [&](int) {
                                 m_raw.transaction([&] {
                                     m_raw.execute(deleteRow, {plainNew});
                                     m_raw.execute(insertWithNumber, withNumber(plainOld, oldRow));
                                 });
                             },
                             [&](int) {
                                 expect(exists(plainOld) && !exists(plainNew), "undo_modify (SQL)",
                                        QStringLiteral("lignes inattendues"));
                             }};
    printLine("undo_modify", pairedMediansMs(ActionRounds, undoModify, sqlUndoModify));

    // Setup modifies and undoes, so the timed Rétablir must bring the new row back and remove the
    // old one.
    const Side redoModify{[&](int round) {
                              oursModify(round);
                              click("BtAnnuler");
                          },
                          [&](int) { click("BtRetablir"); },
                          [&](int) {
                              expectQuiet("redo_modify");
                              expect(!exists(oursOld) && exists(oursNew), "redo_modify",
                                     QStringLiteral("l'ancienne ligne est restée"));
                          }};
    // The same modify and SQL undo as above, then the timed step swaps back, restoring the new row
    // under its own number.
    const Side sqlRedoModify{[&](int round) {
                                 plainModify(round);
                                 m_raw.transaction([&] {
                                     m_raw.execute(deleteRow, {plainNew});
                                     m_raw.execute(insertWithNumber, withNumber(plainOld, oldRow));
                                 });
                             },
                             [&](int) {
                                 m_raw.transaction([&] {
                                     m_raw.execute(deleteRow, {plainOld});
                                     m_raw.execute(insertWithNumber, withNumber(plainNew, newRow));
                                 });
                             },
                             [&](int) {
                                 expect(!exists(plainOld) && exists(plainNew), "redo_modify (SQL)",
                                        QStringLiteral("lignes inattendues"));
                             }};
    printLine("redo_modify", pairedMediansMs(ActionRounds, redoModify, sqlRedoModify));
}

void ScreenBench::measureBinPurge()
{
    // Rows per round put in the bin; each is a copy of a journal row, numbered 100,000,000 above
    // its original.
    constexpr int Binned = 10000;
    const QString deletedLongAgo = QStringLiteral("1990-01-01T00:00:00");
    // Rows of the generated journal copied into the bin as if deleted long ago (numbers above the
    // journal's, so that they are rows of their own).
    const auto fill = [&](int) {
        // Copies the first Binned rows of BANQUE with the deletedLongAgo stamp; the offset keeps
        // their numbers apart from the journal's.
        m_raw.run(QStringLiteral(
                      "INSERT INTO CORBEILLE (NUMOPERATION, COMPTEBANCAIRE, DATEOPERATION, "
                      "MOYENPAIEMENT, NUMCHEQUE, LIBELLE, POSTECONCERNE, DEPENSE, RECETTE, ENREGISTRE, "
                      "AUTOMATISE, SUPPRIMEE_LE) SELECT NUMOPERATION + 100000000, COMPTEBANCAIRE, "
                      "DATEOPERATION, MOYENPAIEMENT, NUMCHEQUE, LIBELLE, POSTECONCERNE, DEPENSE, RECETTE, "
                      "ENREGISTRE, AUTOMATISE, ? FROM BANQUE LIMIT ?"),
                  {deletedLongAgo, Binned});
    };
    // The rows binned long ago; the other measures' deletions are recent and stay.
    const auto binCount = [&] {
        // ISO timestamps compare as text in date order, so this counts only the rows stamped
        // deletedLongAgo or earlier.
        return m_raw
            .value(QStringLiteral("SELECT COUNT(*) FROM CORBEILLE WHERE SUPPRIMEE_LE <= ?"), {deletedLongAgo})
            .toLongLong();
    };
    qint64 purged = 0;
    const Side ours{fill, [&](int) { purged = m_book.purgeBin(); },
                    [&](int) {
                        // The purge must report at least Binned rows and leave none of the
                        // long-ago ones.
                        expect(purged >= Binned && binCount() == 0, "bin_purge",
                               QStringLiteral("%1 lignes purgées, %2 restées").arg(purged).arg(binCount()));
                    }};
    const Side plain{
        fill,
        [&](int) {
            m_raw.run(QStringLiteral("DELETE FROM CORBEILLE WHERE SUPPRIMEE_LE < ?"),
                      {QStringLiteral("2021-05-16T00:00:00")});
        },
        [&](int) { expect(binCount() == 0, "bin_purge (SQL)", QStringLiteral("lignes restées")); }};
    printLine("bin_purge", pairedMediansMs(CarryRounds, ours, plain));
}

void measureJournalScreen(const QString &directory)
{
    // One bench, and so one copy and one screen, serves every measure, in this order, since modify
    // and toggle use the row that the add measure left in m_benchRow.
    ScreenBench bench(directory);
    bench.measureOpen();
    bench.measureAdd();
    bench.measureModify();
    bench.measureToggle();
    bench.measureDelete();
    bench.measureCarryOver();
    bench.measureUndoRedo();
    bench.measureBinPurge();
}

} // namespace talvane::bench
