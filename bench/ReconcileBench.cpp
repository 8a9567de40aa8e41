/*
 * Times the bank reconciliation screen and BankReconciliation against plain SQL on a generated
 * one-account journal. measureReconciliation generates the journal. It then has
 * reconcileAllButTheLast tie every row but the last Unreconciled to closed monthly statements,
 * through a RawConnection that is dropped before ReconcileBench opens its own. Finally it runs the
 * open, toggle and close measures in that order. ReconcileBench keeps the raw connection, the
 * program's book objects and the shown TRapprochement screen across all three measures, so each
 * measure starts from the database and screen the previous one left. Each measure prints one line
 * of paired medians.
 */
#include "ReconcileBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "ScreenDriving.h"
#include "Stopwatch.h"
#include "core/Clock.h"
#include "core/DefaultCurrency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/BankReconciliation.h"
#include "session/Book.h"
#include "store/Journal.h"
#include "ui/journal/TRapprochement.h"
#include "ui/print/ReportPrinter.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <vector>

namespace talvane::bench {

namespace {

// The account that the set-up reconciles and that every measure reads.
const QString Account = QStringLiteral("COURANT");
// Rows left to the statement in progress: the open check expects exactly this many rows on the
// grid, and the close check exactly this many ties.
constexpr int Unreconciled = 2000;
// The closing stamp written on every finished statement; an empty CLOS_LE marks a statement still
// open, as the draft and the reopen step write it.
const QString ClosedAt = QStringLiteral("2026-12-01T09:00:00");

// The amount a row adds to the bank balance, in cents (the generator writes one of the two amounts).
const QString SignedCents =
    QStringLiteral("TOTAL(ROUND(100 * CASE WHEN DEPENSE > 0 THEN -DEPENSE ELSE IFNULL(RECETTE, 0) END))");

// What the set-up leaves for the measures to find again: the draft's id, the cut row, and the
// numbers of the Unreconciled rows from the cut on.
struct Reconciled
{
    qint64 draft = 0;  // the statement in progress
    QString firstDate; // the (date, number) of the first row left to reconcile
    qint64 firstNumber = 0;
    std::vector<qint64> left; // the rows left to reconcile, in date order
};

// Monthly statements closed over every row but the last `Unreconciled`, their rows cleared and tied, and the
// statement in progress over the rest, its end balance that of every one of them cleared. Plain SQL.
Reconciled reconcileAllButTheLast(RawConnection &raw)
{
    Reconciled made;
    raw.execute(QStringLiteral("PRAGMA synchronous=OFF")); // set-up only: speed over safety
    {
        // The cut is the Unreconciled-th row counted back from the newest: with 2000, it is OFFSET
        // 1999 in descending (date, number) order, so that row and every later one stay
        // unreconciled. The number breaks ties between rows of one date.
        QSqlQuery cut = raw.execute(
            QStringLiteral("SELECT DATEOPERATION, NUMOPERATION FROM BANQUE WHERE COMPTEBANCAIRE = ? ORDER BY "
                           "DATEOPERATION DESC, NUMOPERATION DESC LIMIT 1 OFFSET ?"),
            {Account, Unreconciled - 1});
        // With fewer rows than Unreconciled, the OFFSET runs past the end and no row comes back.
        if (!cut.next())
            throw UserError(QStringLiteral("reconcile: the account has too few rows"));
        made.firstDate = cut.value(0).toString();
        made.firstNumber = cut.value(1).toLongLong();
    }
    // The draft statement is dated on the account's last operation.
    const QString lastDate =
        raw.value(QStringLiteral("SELECT MAX(DATEOPERATION) FROM BANQUE WHERE COMPTEBANCAIRE = ?"), {Account})
            .toString();
    // The monthly statements start from the month of the account's first operation.
    const QString firstDay =
        raw.value(QStringLiteral("SELECT MIN(DATEOPERATION) FROM BANQUE WHERE COMPTEBANCAIRE = ?"), {Account})
            .toString();
    // The marks, the statements and their ties are committed together in this one transaction.
    raw.transaction([&] {
        // Every row before the cut is marked cleared. SQLite's row-value comparison makes rows on
        // the cut's own date but with a lower number count as before it.
        raw.execute(QStringLiteral("UPDATE BANQUE SET ENREGISTRE = 'E' WHERE COMPTEBANCAIRE = ? AND "
                                   "(DATEOPERATION, NUMOPERATION) < (?, ?)"),
                    {Account, made.firstDate, made.firstNumber});
        // One statement per month, the last one on the day of the first row left.
        std::vector<QString> ends;
        const QDate cutDay = QDate::fromString(made.firstDate, Qt::ISODate);
        // Month ends run from the first operation's month up to, but not including, the first end
        // on or after the cut day. For example, a first row on 2016-12-05 and a cut on 2026-03-10
        // give 2016-12-31 through 2026-02-28, and the cut date is then appended as the last end.
        for (QDate month = QDate::fromString(firstDay, Qt::ISODate);; month = month.addMonths(1)) {
            const QDate end(month.year(), month.month(), month.daysInMonth());
            if (end >= cutDay)
                break;
            ends.push_back(end.toString(Qt::ISODate));
        }
        ends.push_back(made.firstDate);
        // The running balance is kept in whole cents, so the chained opening and closing balances
        // add up without floating drift. Each statement opens on the previous one's close,
        // starting from 0.
        qint64 balance = 0;
        // This sorts below any ISO date, so the first statement takes every row up to its end.
        QString after = QStringLiteral("0000-00-00");
        int number = 0;
        // A statement covers the dates after the previous end up to its own, limited to rows
        // before the cut; on the cut date, only numbers below the cut's are kept.
        const QString inStatement = QStringLiteral(
            "FROM BANQUE WHERE COMPTEBANCAIRE = ? AND DATEOPERATION > ? AND DATEOPERATION <= ? AND "
            "(DATEOPERATION, NUMOPERATION) < (?, ?)");
        for (const QString &end : ends) {
            const QVariantList range{Account, after, end, made.firstDate, made.firstNumber};
            // TOTAL gives 0.0 for an empty range, so such a month still gets a statement with
            // equal balances. llround turns the floating sum of whole cents back into an integer.
            const qint64 sum = std::llround(
                raw.value(QStringLiteral("SELECT %1 ").arg(SignedCents) + inStatement, range).toDouble());
            QSqlQuery statement = raw.execute(
                QStringLiteral("INSERT INTO RELEVES (NUMERO, DATERELEVE, SOLDEINITIAL, SOLDEFINAL, "
                               "COMPTEBANCAIRE, CLOS_LE) VALUES (?, ?, ?, ?, ?, ?)"),
                {++number, end, double(balance) / 100.0, double(balance + sum) / 100.0, Account, ClosedAt});
            const qint64 id = statement.lastInsertId().toLongLong();
            // Ties each of the statement's rows to the id just inserted, using the same range as
            // the sum so that ties and balance cover the same rows.
            raw.execute(
                QStringLiteral("INSERT INTO RELEVES_LIGNES (NUMOPERATION, NUMRELEVE) SELECT NUMOPERATION, "
                               "? ") +
                    inStatement,
                QVariantList{id} + range);
            balance += sum;
            after = end;
        }
        // The signed sum of the rows left, so the draft's end balance is the one reached once
        // every one of them is cleared; measureClose depends on that to close it.
        const qint64 left =
            std::llround(raw.value(QStringLiteral("SELECT %1 FROM BANQUE WHERE COMPTEBANCAIRE = ? AND "
                                                  "(DATEOPERATION, NUMOPERATION) >= (?, ?)")
                                       .arg(SignedCents),
                                   {Account, made.firstDate, made.firstNumber})
                             .toDouble());
        // The draft has an empty CLOS_LE and no ties, is dated on the last operation and is
        // numbered after the monthly statements.
        QSqlQuery draft = raw.execute(
            QStringLiteral(
                "INSERT INTO RELEVES (NUMERO, DATERELEVE, SOLDEINITIAL, SOLDEFINAL, COMPTEBANCAIRE, "
                "CLOS_LE) VALUES (?, ?, ?, ?, ?, '')"),
            {++number, lastDate, double(balance) / 100.0, double(balance + left) / 100.0, Account});
        made.draft = draft.lastInsertId().toLongLong();
    });
    // Read after the commit in (date, number) order: front() is the row measureToggle expects on
    // the grid's first line, and back() is the newest.
    QSqlQuery left =
        raw.execute(QStringLiteral("SELECT NUMOPERATION FROM BANQUE WHERE COMPTEBANCAIRE = ? AND "
                                   "(DATEOPERATION, NUMOPERATION) >= (?, ?) ORDER BY "
                                   "DATEOPERATION, NUMOPERATION"),
                    {Account, made.firstDate, made.firstNumber});
    while (left.next())
        made.left.push_back(left.value(0).toLongLong());
    // Refreshes the query planner's statistics, then restores full durability so that the timed
    // SQL writes pay a normal sync.
    raw.execute(QStringLiteral("ANALYZE"));
    raw.execute(QStringLiteral("PRAGMA synchronous=FULL"));
    return made;
}

// The book's objects over one journal, as the program makes them.
struct OpenBook
{
    // The slot-1 name and the euro are set in the body, after every member, the book included, has
    // been built.
    explicit OpenBook(const QString &directory)
        : journal(directory, QString::fromLatin1(JournalGenerator::TablePassword))
    {
        journal.open();
        accounts.setName(1, Account);
        accounts.setCurrency(DefaultCurrency::euro());
    }
    Journal journal;
    AccountBook accounts;
    SystemClock clock;
    // Declaration order matters here: book takes journal, accounts and clock, and reconciliation
    // takes book, so each is declared after what it uses.
    Book book{journal, accounts, clock};
    BankReconciliation reconciliation{book};
};

// Requests activation, then spins the event loop until the window reports itself active; once 5 s
// have passed, expect is given the failure.
void waitActive(QWidget &window, const char *measure)
{
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow()) {
        QApplication::processEvents();
        expect(waited.elapsed() < 5000, measure,
               QStringLiteral("%1 was never activated").arg(window.objectName()));
    }
}

// Reads one row's mark through the raw connection, by number only, so it checks what reached the
// file rather than what the screen shows.
QString cleared(RawConnection &raw, qint64 number)
{
    return raw.value(QStringLiteral("SELECT ENREGISTRE FROM BANQUE WHERE NUMOPERATION = ?"), {number})
        .toString();
}

class ReconcileBench
{
public:
    // Members build in declaration order: m_prompts comes before the printer that reports to it,
    // and the screen is built over the book. m_raw is a second connection on the same file, beside
    // the journal's. The screen is shown and activated once here, and its grid and gap label are
    // found by object name for every measure.
    ReconcileBench(const QString &directory, const Reconciled &made)
        : m_made(made), m_raw(directory), m_book(directory),
          m_printer(std::bind_front(&KeptPrompts::error, &m_prompts), m_output),
          m_screen(m_book.book, m_book.clock, m_prompts, m_help, m_printer)
    {
        m_screen.resize(1000, 700);
        m_menu.resize(200, 100);
        m_menu.setObjectName(QStringLiteral("menu"));
        m_screen.show();
        waitActive(m_screen, "reconcile");
        m_grid = m_screen.findChild<QTableView *>(QStringLiteral("GrOperations"));
        m_gap = m_screen.findChild<QLabel *>(QStringLiteral("LbEcart"));
        expect(m_grid && m_gap, "reconcile", QStringLiteral("the screen's controls are missing"));
    }

    void measureOpen()
    {
        // In each round, the set-up hides the screen behind the menu. The timed step shows and
        // activates the screen and forces a synchronous paint. The check wants no prompt,
        // Unreconciled rows and the draft as the screen's statement.
        const Side ours{
            [&](int) {
                // "Retour", then the menu underneath.
                m_screen.hide();
                m_menu.show();
                waitActive(m_menu, "reconcile_open");
                m_prompts.clear();
            },
            [&](int) {
                m_screen.show();
                waitActive(m_screen, "reconcile_open");
                m_screen.repaint();
            },
            [&](int) {
                m_prompts.expectNone("reconcile_open");
                expect(m_grid->model()->rowCount() == Unreconciled && m_screen.statement().id == m_made.draft,
                       "reconcile_open", QStringLiteral("%1 rows shown").arg(m_grid->model()->rowCount()));
            }};
        // Every value read is added to sink, and the never-true test after the medians keeps that
        // sum in use, so the reading is not dead work.
        double sink = 0;
        const Side plain{Untimed, [&](int) {
                             QSqlQuery rows = m_raw.execute(
                                 QStringLiteral("SELECT * FROM BANQUE WHERE COMPTEBANCAIRE = ? AND "
                                                "(DATEOPERATION, NUMOPERATION) >= (?, ?) ORDER BY "
                                                "DATEOPERATION, NUMOPERATION"),
                                 {Account, m_made.firstDate, m_made.firstNumber});
                             while (rows.next()) {
                                 for (int column = 0; column < 11; ++column)
                                     sink += rows.value(column).toString().size();
                             }
                         }};
        printLine("reconcile_open", pairedMediansMs(9, ours, plain));
        if (sink == 0.5)
            std::puts("");
    }

    void measureToggle()
    {
        // The screen ticks the oldest left row and the plain side flips the newest, so the two
        // sides never change the same row.
        const qint64 ticked = m_made.left.front();
        QString before;
        QString gapBefore;
        const Side ours{[&](int) {
                            m_grid->setFocus();
                            // Row 0 in the Label column is made current in each round, and the
                            // number behind it must still be ticked's, so every Space lands on the
                            // same row.
                            m_grid->setCurrentIndex(m_grid->model()->index(0, TRapprochement::Label));
                            expect(m_grid->currentIndex().data(TRapprochement::NumberRole).toLongLong() ==
                                       ticked,
                                   "reconcile_toggle", QStringLiteral("the first row moved"));
                            // The mark and the gap text are taken before each press, so the check
                            // holds whichever way the tick goes; the row is flipped back and forth
                            // across the 21 rounds.
                            before = cleared(m_raw, ticked);
                            gapBefore = m_gap->text();
                        },
                        [&](int) { QTest::keyClick(m_grid, Qt::Key_Space); },
                        [&](int) {
                            m_prompts.expectNone("reconcile_toggle");
                            expect(cleared(m_raw, ticked) != before && m_gap->text() != gapBefore,
                                   "reconcile_toggle", QStringLiteral("the tick or the gap did not change"));
                        }};
        const qint64 other = m_made.left.back();
        const Side plain{[&](int) { before = cleared(m_raw, other); },
                         [&](int) {
                             // Flips the mark between 'E' and ' ' in one committed transaction;
                             // this is the durable write the screen's tick is compared against.
                             m_raw.run(QStringLiteral("UPDATE BANQUE SET ENREGISTRE = CASE WHEN ENREGISTRE = "
                                                      "'E' THEN ' ' ELSE 'E' END WHERE NUMOPERATION = ?"),
                                       {other});
                         },
                         [&](int) {
                             expect(cleared(m_raw, other) != before, "reconcile_toggle (SQL)",
                                    QStringLiteral("the mark did not change"));
                         }};
        printLine("reconcile_toggle", pairedMediansMs(21, ours, plain));
    }

    void measureClose()
    {
        // Only BankReconciliation and plain SQL work in this measure; the screen stays hidden. The
        // update below clears every left row whatever the toggles left.
        m_screen.hide();
        // Every row left cleared: the statement in progress balances.
        m_raw.run(QStringLiteral("UPDATE BANQUE SET ENREGISTRE = 'E' WHERE COMPTEBANCAIRE = ? AND "
                                 "(DATEOPERATION, NUMOPERATION) >= (?, ?)"),
                  {Account, m_made.firstDate, m_made.firstNumber});
        BankStatement statement;
        // Undoes a close between rounds by removing the draft's ties and emptying CLOS_LE, so each
        // round closes the same open statement again.
        const auto reopen = [&](int) {
            m_raw.transaction([&] {
                m_raw.execute(QStringLiteral("DELETE FROM RELEVES_LIGNES WHERE NUMRELEVE = ?"),
                              {m_made.draft});
                m_raw.execute(QStringLiteral("UPDATE RELEVES SET CLOS_LE = '' WHERE NUMRELEVE = ?"),
                              {m_made.draft});
            });
        };
        // A close counts as done when the draft has exactly Unreconciled ties and a non-empty
        // CLOS_LE. A null QString compares equal to an empty one, so an empty stamp fails.
        const auto closed = [&](const char *measure) {
            expect(m_raw.value(QStringLiteral("SELECT COUNT(*) FROM RELEVES_LIGNES WHERE NUMRELEVE = ?"),
                               {m_made.draft})
                               .toInt() == Unreconciled &&
                       m_raw.value(QStringLiteral("SELECT CLOS_LE FROM RELEVES WHERE NUMRELEVE = ?"),
                                   {m_made.draft})
                               .toString() != QString(),
                   measure, QStringLiteral("the statement was not closed with its rows"));
        };
        const Side ours{[&](int) {
                            // The statement is asked for anew in each round, after the previous
                            // reopen, and must be the draft that the set-up made.
                            statement = m_book.reconciliation.current(Account, QDate(2026, 12, 1));
                            expect(statement.id == m_made.draft, "reconcile_close",
                                   QStringLiteral("the statement in progress is not the one made"));
                        },
                        [&](int) { m_book.reconciliation.close(statement); },
                        [&](int round) {
                            closed("reconcile_close");
                            reopen(round);
                        }};
        const Side plain{
            Untimed,
            [&](int) {
                m_raw.transaction([&] {
                    QSqlQuery tie(m_raw.database());
                    tie.prepare(
                        QStringLiteral("INSERT INTO RELEVES_LIGNES (NUMOPERATION, NUMRELEVE) VALUES (?, ?)"));
                    // One prepared insert, rebound for each row, runs inside the same transaction
                    // that stamps the statement closed.
                    for (const qint64 number : m_made.left) {
                        tie.addBindValue(number);
                        tie.addBindValue(m_made.draft);
                        if (!tie.exec())
                            throw UserError(tie.lastError().text());
                    }
                    m_raw.execute(QStringLiteral("UPDATE RELEVES SET CLOS_LE = ? WHERE NUMRELEVE = ?"),
                                  {ClosedAt, m_made.draft});
                });
            },
            [&](int round) {
                closed("reconcile_close (SQL)");
                reopen(round);
            }};
        printLine("reconcile_close", pairedMediansMs(7, ours, plain));
    }

private:
    Reconciled m_made;
    RawConnection m_raw;
    OpenBook m_book;
    KeptPrompts m_prompts;
    NoHelp m_help;
    NoOutput m_output;
    ReportPrinter m_printer;
    TRapprochement m_screen;
    QWidget m_menu;
    QTableView *m_grid = nullptr;
    QLabel *m_gap = nullptr;
};

} // namespace

// Generates the journal in a temporary directory that is removed on return, then runs the three
// measures on it in order.
void measureReconciliation(qint64 rows)
{
    QTemporaryDir directory;
    std::fprintf(stderr, "generating %lld rows of one account in %s\n", rows, qPrintable(directory.path()));
    JournalGenerator::generate(directory.path(), rows, 1);
    Reconciled made;
    {
        // This set-up connection closes at the end of its block: RawConnection uses a fixed
        // connection name, one at a time, and the bench opens its own next.
        RawConnection raw(directory.path());
        made = reconcileAllButTheLast(raw);
    }
    ReconcileBench bench(directory.path(), made);
    bench.measureOpen();
    bench.measureToggle();
    bench.measureClose();
}

} // namespace talvane::bench
