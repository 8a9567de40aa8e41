/*
 * Tests the undo and redo history of Book and its bin (CORBEILLE) against a journal file, a table
 * of account balances and a fixed clock. Each test runs Book actions, then reads the journal rows,
 * the bin and the two balance pairs straight from the fixture, and compares snapshots taken before
 * and after. The history is also checked from the file: it survives a restart, and an undo is
 * refused whole when rows or history lines were changed behind the book's back. Other tests cover
 * a read-only journal, a full disk and a process killed inside an undo or purge, where nothing may
 * be half-written.
 */
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "store/Journal.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/OperationText.h"
#include "support/ReadOnlyDirectory.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {

namespace {

const QString Courant = QStringLiteral("COURANT");
const QString Livret = QStringLiteral("LIVRET");
// Date of every row built by debit() below; the clock's today is ten days later, 15 March.
const QDate March5(1999, 3, 5);

// The default label LOYER matches the rent row number 1, so undo messages about it quote « LOYER
// ».
Operation debit(const QString &account, double amount, const QString &label = QStringLiteral("LOYER"))
{
    Operation row = JournalFixture::debit(account, March5, amount);
    row.label = label;
    return row;
}

// COURANT opened with 100 and LIVRET with 50, over a journal holding a rent of 40 (number 1) and a
// standing order of 10 last month (number 2), with balances that count them.
class BookUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dated the month before and marked automatic with "A". It is the only automatic row, so
        // the Carry case's check that the verb changed something depends on it.
        Operation standing = JournalFixture::debit(Livret, QDate(1999, 2, 10), 10, QStringLiteral("EPARGNE"));
        standing.label = QStringLiteral("VIREMENT");
        standing.automatic = QStringLiteral("A");
        // Adding both in one call gives the rent number 1 and the standing order number 2, the
        // numbers the tests pass to remove, modify and toggle.
        fixture.add({debit(Courant, 40), standing});
        AccountBook::SlotArray table{};
        // Balances count the rows already in the journal: real 100 - 40 = 60, bank still 100
        // because the rent is not cleared.
        table[0] = {Courant, QStringLiteral("100"), {60, 100}};
        // Real 50 - 10 = 40 for the standing order, bank 50 since it is not cleared.
        table[1] = {Livret, QStringLiteral("50"), {40, 50}};
        accounts.setSlots(table);
    }

    // Everything an action changes, read from the file and from the account table.
    struct State
    {
        QStringList rows;
        QStringList bin;
        BalancePair courant;
        BalancePair livret;
        // Defaulted equality compares all four fields, so a change to any one of them makes two
        // snapshots differ.
        bool operator==(const State &) const = default;
    };
    State state() const
    {
        // The bin is read with SQL from CORBEILLE rather than through Book, so the snapshot shows
        // what is in the file.
        return {operationTexts(fixture.rows()),
                fixture.queryColumn(QStringLiteral("SELECT NUMOPERATION FROM CORBEILLE ORDER BY 1")),
                accounts.balances(1), accounts.balances(2)};
    }
    // Printable form used in failure messages, since State has no PrintTo of its own.
    static std::string show(const State &s)
    {
        return (s.rows.join(QStringLiteral(" | ")) + QStringLiteral(" bin ") + s.bin.join(QLatin1Char(',')) +
                QStringLiteral(" courant %1/%2 livret %3/%4")
                    .arg(s.courant.real)
                    .arg(s.courant.bank)
                    .arg(s.livret.real)
                    .arg(s.livret.bank))
            .toStdString();
    }
    // Runs the action and returns the UserError message, or an empty string when the action
    // completes; any other exception propagates to the test.
    QString refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const UserError &error) {
            return error.message();
        }
        return {};
    }

    JournalFixture fixture;
    AccountBook accounts;
    FixedClock clock{QDate(1999, 3, 15)};
    // Declared last so the fixture, account table and clock it refers to are constructed before
    // it.
    Book book{fixture.journal(), accounts, clock};
};

struct VerbCase
{
    const char *name;
    std::function<void(Book &)> verb;
    const char *undone; // what the status line says
    // Runs before the first snapshot; only RestoreFromBin needs it, to put row 1 in the bin first.
    std::function<void(Book &)> prepare = [](Book &) {};
};

// Lets GoogleTest print a parameter by its name instead of its bytes.
void PrintTo(const VerbCase &c, std::ostream *os)
{
    *os << c.name;
}

class UndoEachVerbTest : public BookUndoTest, public ::testing::WithParamInterface<VerbCase>
{
};

TEST_P(UndoEachVerbTest, UndoGivesBackTheBookBeforeAndRedoTheBookAfter)
{
    const VerbCase &c = GetParam();
    c.prepare(book);
    const State before = state();
    const std::optional<QString> earlier = book.undoDescription();
    c.verb(book);
    const State after = state();
    // Without this check a verb that did nothing would pass every comparison below trivially.
    ASSERT_NE(after, before) << "the verb changed nothing";

    // undo() returns the status line; for RestoreFromBin the remove done by prepare stays in the
    // history as the next undo.
    EXPECT_EQ(book.undo(), QString::fromUtf8(c.undone));
    EXPECT_EQ(state(), before) << show(state()) << "\nexpected " << show(before);
    EXPECT_EQ(book.undoDescription(), earlier) << "the next undo is the action before";

    // Redo must reproduce the after snapshot exactly, including the row numbers.
    book.redo();
    EXPECT_EQ(state(), after) << show(state()) << "\nexpected " << show(after);
    // And once more, from the file: the rows came back with their own numbers.
    book.undo();
    EXPECT_EQ(state(), before) << show(state());
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, UndoEachVerbTest,
    ::testing::Values(VerbCase{"Add", [](Book &b) { b.add(debit(Courant, 5, QStringLiteral("PAIN"))); },
                               "Ajout de « PAIN » annulé"},
                      VerbCase{"Modify",
                               [](Book &b) { b.modify(1, debit(Livret, 45, QStringLiteral("LOYER MARS"))); },
                               "Modification de « LOYER » annulée"},
                      VerbCase{"Remove", [](Book &b) { b.remove(1); }, "Suppression de « LOYER » annulée"},
                      VerbCase{"Toggle", [](Book &b) { b.toggleCleared(1); }, "Pointage de « LOYER » annulé"},
                      VerbCase{"Carry", [](Book &b) { b.carry(QDate(1999, 4, 15)); },
                               "Report des opérations automatiques annulé"},
                      VerbCase{"RestoreFromBin", [](Book &b) { b.restoreFromBin(1); },
                               "Restauration de « LOYER » annulée", [](Book &b) { b.remove(1); }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Removing the uncleared rent of 40 gives the real balance back (60 + 40 = 100) and leaves the
// bank at 100; undoing takes it out again to 60.
TEST_F(BookUndoTest, AnUndoneDeleteComesBackWithItsNumberAndLeavesTheBin)
{
    book.remove(1);
    EXPECT_EQ(fixture.queryColumn(QStringLiteral("SELECT LIBELLE FROM CORBEILLE")), QStringList{"LOYER"});
    EXPECT_EQ(accounts.balances(1), (BalancePair{100, 100}));
    book.undo();
    ASSERT_TRUE(fixture.row(1).has_value());
    EXPECT_EQ(fixture.row(1)->label, QStringLiteral("LOYER"));
    EXPECT_TRUE(book.binnedOperations().empty());
    EXPECT_EQ(accounts.balances(1), (BalancePair{60, 100}));
}

TEST_F(BookUndoTest, TheHistorySurvivesARestart)
{
    book.remove(1);
    fixture.journal().close();

    // Another run of the program: the journal opened again, a new book that knows only the file.
    fixture.journal().open();
    // The new book starts with no memory of its own, so the description and undo below can only
    // come from the history tables in the file.
    Book restarted(fixture.journal(), accounts, clock);
    EXPECT_EQ(restarted.undoDescription(), QStringLiteral("Suppression de « LOYER »"));
    EXPECT_EQ(restarted.undo(), QStringLiteral("Suppression de « LOYER » annulée"));
    EXPECT_TRUE(fixture.row(1).has_value());
    EXPECT_EQ(restarted.redoDescription(), QStringLiteral("Suppression de « LOYER »"));
}

TEST_F(BookUndoTest, AnUndoMeetingARowChangedSinceIsRefusedWholeAndWritesNothing)
{
    // PAIN gets number 3, after the two rows of the fixture, which is the number the UPDATE below
    // targets.
    book.add(debit(Courant, 5, QStringLiteral("PAIN")));
    // Another program changes the added row behind the book's back.
    fixture.writeBehindTheJournal({QStringLiteral("UPDATE BANQUE SET DEPENSE = 6 WHERE NUMOPERATION = 3")});
    const State before = state();
    // The message names the action, then the row by label and date.
    const QString message = refusal([&] { book.undo(); });
    EXPECT_EQ(message, QStringLiteral("Annulation impossible (Ajout de « PAIN ») : l'opération « PAIN » "
                                      "du 05/03/1999 a été changée depuis."));
    EXPECT_EQ(state(), before);
    // A refused undo stays in the history, so it can be tried again.
    EXPECT_EQ(book.undoDescription(), QStringLiteral("Ajout de « PAIN »")) << "still to undo";
}

TEST_F(BookUndoTest, AnUndoWhoseRowsNoLongerExistIsRefused)
{
    book.toggleCleared(1);
    fixture.writeBehindTheJournal({QStringLiteral("DELETE FROM BANQUE WHERE NUMOPERATION = 1")});
    const State before = state();
    EXPECT_EQ(refusal([&] { book.undo(); }),
              QStringLiteral("Annulation impossible (Pointage de « LOYER ») : l'opération « LOYER » du "
                             "05/03/1999 n'est plus dans le journal."));
    EXPECT_EQ(state(), before);
}

TEST_F(BookUndoTest, AHistoryWhoseRowsWereLostIsRefused)
{
    book.remove(1);
    // Emptying HISTORIQUE_LIGNES keeps the history entry but loses which rows it touched, so the
    // undo has nothing to check against.
    fixture.writeBehindTheJournal({QStringLiteral("DELETE FROM HISTORIQUE_LIGNES")});
    const State before = state();
    EXPECT_TRUE(refusal([&] { book.undo(); })
                    .endsWith(QStringLiteral("l'historique ne dit plus quelles "
                                             "opérations elle a touchées.")));
    EXPECT_EQ(state(), before);
}

TEST_F(BookUndoTest, ANewActionForgetsWhatWasUndoneAndTheHistoryKeepsItsLength)
{
    // With room for two entries: UN and DEUX are added and DEUX undone; TROIS drops DEUX from
    // redo; QUATRE then pushes UN out. Only QUATRE and TROIS can be undone, and UN stays in the
    // journal next to LOYER and VIREMENT, sorted by label.
    book.setHistoryLength(2);
    book.add(debit(Courant, 1, QStringLiteral("UN")));
    book.add(debit(Courant, 2, QStringLiteral("DEUX")));
    book.undo();
    EXPECT_EQ(book.redoDescription(), QStringLiteral("Ajout de « DEUX »"));
    book.add(debit(Courant, 3, QStringLiteral("TROIS")));
    EXPECT_FALSE(book.redoDescription().has_value());
    book.add(debit(Courant, 4, QStringLiteral("QUATRE")));
    EXPECT_EQ(book.undo(), QStringLiteral("Ajout de « QUATRE » annulé"));
    EXPECT_EQ(book.undo(), QStringLiteral("Ajout de « TROIS » annulé"));
    EXPECT_EQ(refusal([&] { book.undo(); }), QStringLiteral("Il n'y a aucune action à annuler."));
    EXPECT_EQ(fixture.queryColumn(QStringLiteral("SELECT LIBELLE FROM BANQUE ORDER BY 1")),
              (QStringList{"LOYER", "UN", "VIREMENT"}));
}

TEST_F(BookUndoTest, UndoOnAReadOnlyJournalIsRefusedAndChangesNothing)
{
    book.remove(1);
    const State before = state();
    ReadOnlyDirectory readOnly(fixture.directory());
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    const QString message = refusal([&] { book.undo(); });
    EXPECT_TRUE(message.contains(QStringLiteral("BANQUE.DB"))) << message.toStdString();
    EXPECT_EQ(state(), before);
    readOnly.release();
    // The refused undo left its history entry in place, so the same undo now goes through.
    book.undo();
    EXPECT_TRUE(fixture.row(1).has_value()) << "the same undo works once the journal is writable again";
}

// ---- the bin ----

TEST_F(BookUndoTest, TheBinKeepsEachDeletedRowWithItsDeletionTime)
{
    // The deletion time comes from the clock, not from the system date.
    clock.setToday(QDate(1999, 3, 20));
    book.remove(1);
    const std::vector<BinnedOperation> binned = book.binnedOperations();
    ASSERT_EQ(binned.size(), 1u);
    EXPECT_EQ(binned[0].row.number, 1);
    EXPECT_EQ(binned[0].row.label, QStringLiteral("LOYER"));
    EXPECT_EQ(binned[0].row.debit, 40.0);
    EXPECT_EQ(binned[0].deletedAt.date(), QDate(1999, 3, 20));
    // A modify is no deletion.
    book.modify(2, debit(Livret, 11, QStringLiteral("AUTRE")));
    EXPECT_EQ(book.binnedOperations().size(), 1u);
}

TEST_F(BookUndoTest, ARestoredRowComesBackWithItsNumberIntoTheBalances)
{
    book.remove(1);
    book.restoreFromBin(1);
    ASSERT_TRUE(fixture.row(1).has_value());
    EXPECT_EQ(fixture.row(1)->debit, 40.0);
    EXPECT_TRUE(book.binnedOperations().empty());
    // Back to 60 real, as before the remove; bank unchanged since the rent is uncleared.
    EXPECT_EQ(accounts.balances(1), (BalancePair{60, 100}));
}

TEST_F(BookUndoTest, ARestoreIntoARemovedAccountIsRefusedNamingIt)
{
    book.remove(1);
    // An empty name takes account 1 out of the table while its row sits in the bin.
    accounts.setName(1, QString());
    const State before = state();
    EXPECT_EQ(refusal([&] { book.restoreFromBin(1); }),
              QStringLiteral("L'opération « LOYER » ne peut pas être restaurée : son compte « COURANT » "
                             "n'existe plus."));
    EXPECT_EQ(state(), before);
}

TEST_F(BookUndoTest, ThePurgeForgetsOnlyTheRowsOlderThanTheDaysKept)
{
    // Row 1 is deleted on 1 January and row 2 on 1 March. On 15 March with 30 days kept, row 1 is
    // 73 days old and is purged, row 2 is 14 days old and stays, so purgeBin reports 1.
    clock.setToday(QDate(1999, 1, 1));
    book.remove(1);
    clock.setToday(QDate(1999, 3, 1));
    book.remove(2);
    const QString marker = fixture.journal().changeMarker();
    clock.setToday(QDate(1999, 3, 15));
    book.setBinDays(30);
    EXPECT_EQ(book.purgeBin(), 1);
    ASSERT_EQ(book.binnedOperations().size(), 1u);
    EXPECT_EQ(book.binnedOperations()[0].row.number, 2);
    // The purge touches only the bin, so the journal's change marker stays as it was.
    EXPECT_EQ(fixture.journal().changeMarker(), marker) << "the operations did not change";
    EXPECT_EQ(book.emptyBin(), 1);
    EXPECT_TRUE(book.binnedOperations().empty());
}

TEST_F(BookUndoTest, AnOlderJournalGetsTheSideTablesAtItsNextOpening)
{
    fixture.journal().close();
    // Dropping the three side tables while the journal is closed gives a file without them;
    // opening it again must create them.
    fixture.writeBehindTheJournal({QStringLiteral("DROP TABLE HISTORIQUE"),
                                   QStringLiteral("DROP TABLE HISTORIQUE_LIGNES"),
                                   QStringLiteral("DROP TABLE CORBEILLE")});
    fixture.journal().open();
    EXPECT_EQ(fixture.queryColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                 "name IN ('HISTORIQUE', 'HISTORIQUE_LIGNES', 'CORBEILLE') "
                                                 "ORDER BY 1")),
              (QStringList{"CORBEILLE", "HISTORIQUE", "HISTORIQUE_LIGNES"}));
    book.remove(1);
    book.undo();
    EXPECT_TRUE(fixture.row(1).has_value());
}

// ---- failures on real resources ----

// A program killed inside the transaction of an undo or of the purge: at the next start the journal holds
// all of it or none of it (here none), and the same undo or purge can be made then.
struct KillCase
{
    const char *name;
    // Sets a hook of Book::Hooks that kills the process at the chosen point inside the action's
    // transaction.
    std::function<void(Book::Hooks &)> arm;
    std::function<void(Book &)> action;
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.name;
}

class KilledInside : public BookUndoTest, public ::testing::WithParamInterface<KillCase>
{
};

TEST_P(KilledInside, LeavesTheJournalAsItWasAndTheActionStillPossible)
{
    // The fast style forks and runs the statement in the child without starting a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Row 1 is removed on 1 January so there is both a remove to undo and a bin row old enough for
    // a 30-day purge on 15 March.
    clock.setToday(QDate(1999, 1, 1));
    book.remove(1);
    clock.setToday(QDate(1999, 3, 15));
    const State before = state();
    // The ANNULEE column is compared after the kill to show the undo was not recorded as done.
    const QStringList history = fixture.queryColumn(QStringLiteral("SELECT ANNULEE FROM HISTORIQUE"));
    fixture.journal().close(); // an SQLite connection must not cross a fork
    const QString directory = fixture.directory();
    const KillCase &c = GetParam();
    // The child opens its own Journal on the same directory, with its own account table, and must
    // die by SIGKILL; stderr is not checked.
    EXPECT_EXIT(
        {
            Journal child(directory, QString::fromLatin1(JournalFixture::TablePassword));
            child.open();
            AccountBook childAccounts;
            Book childBook(child, childAccounts, clock);
            Book::Hooks hooks;
            c.arm(hooks);
            childBook.setHooks(hooks);
            c.action(childBook);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Back in the parent, the file must show none of the child's work, and the same action must
    // now change the snapshot.
    fixture.journal().open();
    EXPECT_EQ(state(), before) << show(state());
    EXPECT_EQ(fixture.queryColumn(QStringLiteral("SELECT ANNULEE FROM HISTORIQUE")), history);
    c.action(book);
    EXPECT_NE(state(), before) << "done at the next start";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, KilledInside,
    ::testing::Values(KillCase{"Undo", [](Book::Hooks &h) { h.insideUndo = [] { std::raise(SIGKILL); }; },
                               [](Book &b) { b.undo(); }},
                      KillCase{"Purge", [](Book::Hooks &h) { h.insidePurge = [] { std::raise(SIGKILL); }; },
                               [](Book &b) {
                                   // With 30 days kept, the row deleted on 1 January is old enough
                                   // to purge on 15 March.
                                   b.setBinDays(30);
                                   b.purgeBin();
                               }}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(BookOnAFullDisk, AnUndoThatCannotBeWrittenIsRefusedAndWorksOnceThereIsRoom)
{
    QTemporaryDir root;
    // A small file system mounted under a temporary directory; skipped where it cannot be mounted.
    SmallDisk disk(QDir(root.path()).filePath(QStringLiteral("disque")), 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    Journal journal(disk.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    journal.open();
    AccountBook accounts;
    accounts.setName(1, QStringLiteral("COURANT"));
    FixedClock clock{QDate(1999, 3, 15)};
    Book book(journal, accounts, clock);
    // The row is added and removed on the small disk before it is filled, so the undo needs to
    // write afterwards.
    const qint64 number = book.add(JournalFixture::debit(QStringLiteral("COURANT"), March5, 40));
    book.remove(number);
    const BalancePair balances = accounts.balances(1);
    // Filling the disk makes the undo's write fail.
    ASSERT_TRUE(disk.fill());

    try {
        book.undo();
        ADD_FAILURE() << "undone on a full disk";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("BANQUE.DB"))) << error.message().toStdString();
    }
    // After the refusal the row is still absent, the balances are those recorded before and the
    // row is still in the bin.
    EXPECT_FALSE(journal.find(number).has_value());
    EXPECT_EQ(accounts.balances(1), balances);
    EXPECT_EQ(book.binnedOperations().size(), 1u);

    disk.release();
    // Once there is room the same undo, still in the history, brings the row back and empties the
    // bin.
    book.undo();
    EXPECT_TRUE(journal.find(number).has_value());
    EXPECT_TRUE(book.binnedOperations().empty());
    journal.close();
}

} // namespace

} // namespace talvane
