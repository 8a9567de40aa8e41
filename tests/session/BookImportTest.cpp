/*
 * Tests that importing a bank statement through Book writes the new rows as cleared, points the
 * hand-typed cheque, records the account source and the import, and moves both balances. They also
 * check that undo, redo, modify and cancelling behave correctly around an import. Further tests
 * cover recreating the import tables, refusing a whole batch, a read-only journal, a process
 * killed mid-import and a full disk. Most tests compare state() snapshots taken before and after.
 * A test passes only when a failed or undone import leaves no rows, links or import records
 * behind.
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
#include <gtest/gtest.h>

namespace talvane {

namespace {

const QString Courant = QStringLiteral("COURANT");
const QDate March5(1999, 3, 5);

// Builds the bank side of one line. The fingerprint joins date, cents and label, so CARTE MARCHE
// at -1250 on March5 gives "1999-03-05|-1250|CARTE MARCHE". Debits carry negative cents.
BankLink bankLine(const QString &label, qint64 cents, QDate booking = March5)
{
    BankLink link;
    link.account = Courant;
    link.fingerprint = QStringLiteral("%1|%2|%3").arg(booking.toString(Qt::ISODate)).arg(cents).arg(label);
    link.booking = booking;
    link.bankLabel = label;
    link.cents = cents;
    return link;
}

// COURANT opened with 100, holding a cheque of 40 typed by hand (number 1, not cleared).
class BookImportTest : public ::testing::Test
{
protected:
    // The cheque of 40 is the first row added, so the tests address it as row 1.
    void SetUp() override
    {
        fixture.add(JournalFixture::debit(Courant, March5, 40));
        AccountBook::SlotArray table{};
        // The seeded pair {60, 100} agrees with the figures the first test expects. It is 100 less
        // the uncleared 40 for one side and 100 for the other, since the cheque is not yet
        // cleared.
        table[0] = {Courant, QStringLiteral("100"), {60, 100}};
        accounts.setSlots(table);
    }

    // A batch of two new lines (a debit of 12.50, a credit of 1000) and the pointing of row 1.
    Book::ImportBatch batch(const QString &file = QStringLiteral("releve.csv")) const
    {
        Book::ImportBatch batch;
        batch.record.account = Courant;
        batch.record.fileName = file;
        batch.record.sha256 = QStringLiteral("ab12");
        batch.record.format = QStringLiteral("CSV");
        // These counts must agree with the two entries in added and the one in pointed below.
        batch.record.added = 2;
        batch.record.pointed = 1;
        batch.added.emplace_back(JournalFixture::debit(Courant, March5, 12.5, QStringLiteral("COURSES")),
                                 bankLine(QStringLiteral("CARTE MARCHE"), -1250));
        batch.added.emplace_back(JournalFixture::credit(Courant, March5, 1000),
                                 bankLine(QStringLiteral("VIR SALAIRE"), 100000));
        // The cheque is pointed by number rather than added. Its -4000 cents equal the 40 typed by
        // hand, and number 1 ties it to row 1.
        BankLink pointed = bankLine(QStringLiteral("CHEQUE 1234"), -4000);
        pointed.number = 1;
        batch.pointed.push_back(pointed);
        // This file key is the one the first test looks up again through accountSource and
        // accountOfFileKey.
        batch.source = AccountSource{Courant, QStringLiteral("30002 12345"), {}, {}};
        return batch;
    }

    // A snapshot of the rows' text, slot 1's balances and the live links, compared whole with the
    // defaulted ==.
    struct State
    {
        QStringList rows;
        BalancePair courant;
        QStringList links;
        bool operator==(const State &) const = default;
    };
    State state() const
    {
        // The links come as "number:pointee" strings sorted by the query, so the comparison does
        // not depend on insertion order. Only imports with ANNULE = 0 count, so links of a
        // cancelled import drop out.
        return {operationTexts(fixture.rows()), accounts.balances(1),
                fixture.queryColumn(
                    QStringLiteral("SELECT L.NUMOPERATION || ':' || L.POINTEE FROM OPERATIONS_BANQUE L "
                                   "JOIN IMPORTS I USING (NUMIMPORT) WHERE I.ANNULE = 0 ORDER BY 1"))};
    }
    std::vector<BankLink> liveLinks()
    {
        // The whole of 1999 is queried, which covers every March5 line these tests write.
        return fixture.journal().bankLinks(Courant, QDate(1999, 1, 1), QDate(1999, 12, 31));
    }

    JournalFixture fixture;
    AccountBook accounts;
    FixedClock clock{QDate(1999, 3, 15)};
    // Members are built in declaration order, so book is constructed after the fixture, accounts
    // and clock it is given.
    Book book{fixture.journal(), accounts, clock};
};

TEST_F(BookImportTest, ABatchWritesClearedRowsPointsTheChequeAndMovesBothBalances)
{
    const Book::ImportDone done = book.importStatement(batch());
    ASSERT_EQ(done.written.size(), 2u);
    for (const Operation &row : done.written) {
        // Every row written by the import carries the cleared mark "E".
        EXPECT_EQ(fixture.row(*row.number)->cleared, QStringLiteral("E"));
    }
    EXPECT_EQ(fixture.row(1)->cleared, QStringLiteral("E")) << "the cheque typed by hand is pointed";
    EXPECT_EQ(fixture.row(1)->label, JournalFixture::debit(Courant, March5, 40).label)
        << "its label stays the user's";
    // 100 - 40 - 12.50 + 1000, and the bank balance now counts all three.
    EXPECT_DOUBLE_EQ(accounts.balances(1).real, 1047.5);
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 1047.5);
    // There are three links: the two added lines and the pointed cheque.
    EXPECT_EQ(liveLinks().size(), 3u);
    EXPECT_EQ(fixture.journal().accountSource(Courant)->fileKey, QStringLiteral("30002 12345"));
    EXPECT_EQ(fixture.journal().accountOfFileKey(QStringLiteral("30002 12345")), Courant);
    const std::vector<ImportRecord> imports = fixture.journal().imports(Courant, 10);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].id, done.importId);
    // The import is stamped with the FixedClock date, not the system's.
    EXPECT_EQ(imports[0].importedAt.date(), clock.today());
    EXPECT_EQ(book.undoDescription(), QStringLiteral("Import de « releve.csv »"));
}

TEST_F(BookImportTest, OneUndoTakesTheWholeImportBackAndRedoDoesItAgain)
{
    const State before = state();
    book.importStatement(batch());
    const State after = state();
    EXPECT_EQ(book.undo(), QStringLiteral("Import de « releve.csv » annulé"));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(liveLinks().empty()) << "an undone import no longer counts for the matching";
    // Undoing the import makes the cheque unpointed again, so it is once more the one pointable
    // row on March5.
    EXPECT_EQ(fixture.journal().pointableRows(Courant, March5, March5).size(), 1u);
    book.redo();
    EXPECT_EQ(state(), after);
    EXPECT_EQ(liveLinks().size(), 3u);
}

TEST_F(BookImportTest, AModifiedImportedRowKeepsItsBankDataAndAnUndoGivesItBack)
{
    const Book::ImportDone done = book.importStatement(batch());
    const qint64 imported = *done.written[0].number;
    Operation changed = done.written[0];
    changed.post = QStringLiteral("ALIMENTATION");
    // Modifying a row gives it a new number. The test checks that the bank link moves to the
    // replacement and off the old number.
    const qint64 replacement = book.modify(imported, changed);
    std::vector<qint64> linked;
    for (const BankLink &link : liveLinks())
        linked.push_back(link.number);
    EXPECT_NE(std::find(linked.begin(), linked.end(), replacement), linked.end());
    EXPECT_EQ(std::find(linked.begin(), linked.end(), imported), linked.end());
    // After the undo, the link is expected on the imported number again.
    book.undo();
    linked.clear();
    for (const BankLink &link : liveLinks())
        linked.push_back(link.number);
    EXPECT_NE(std::find(linked.begin(), linked.end(), imported), linked.end())
        << "the tie follows the row back";
}

TEST_F(BookImportTest, CancellingAnOlderImportRemovesItsRowsUnpointsAndIsItselfUndoable)
{
    const State before = state();
    const Book::ImportDone done = book.importStatement(batch());
    // Adding a row after the import means cancelImport cannot simply undo the last action. It has
    // to remove just the import's rows and unpoint the cheque while leaving this row alone.
    const qint64 later = book.add(JournalFixture::debit(Courant, March5, 3)); // the import is no longer last
    const QString told = book.cancelImport(done.importId);
    EXPECT_EQ(told, QStringLiteral(
                        "Import de « releve.csv » annulé : 2 opérations retirées, 1 opération dépointée."));
    EXPECT_FALSE(fixture.row(*done.written[0].number).has_value());
    EXPECT_EQ(fixture.row(1)->cleared.trimmed(), QString());
    EXPECT_TRUE(fixture.row(later).has_value()) << "the later row is the user's";
    EXPECT_TRUE(liveLinks().empty());
    EXPECT_TRUE(fixture.journal().imports(Courant, 10)[0].undone);
    // An import that is already cancelled is refused with a UserError.
    EXPECT_THROW(book.cancelImport(done.importId), UserError);
    // The three undos unwind in reverse order of the actions. Only after all three does state()
    // match the snapshot taken before the import.
    book.undo(); // the cancel
    EXPECT_TRUE(fixture.row(*done.written[0].number).has_value());
    EXPECT_EQ(liveLinks().size(), 3u);
    book.undo(); // the later row
    book.undo(); // the import
    EXPECT_EQ(state(), before);
}

TEST_F(BookImportTest, AJournalWithTheHistoryButNotTheImportTablesGetsThemAtItsNextOpening)
{
    // The tables are dropped while the journal is closed. Reopening must then recreate all four
    // before an import can write links.
    fixture.journal().close();
    fixture.writeBehindTheJournal(
        {QStringLiteral("DROP TABLE IMPORTS"), QStringLiteral("DROP TABLE OPERATIONS_BANQUE"),
         QStringLiteral("DROP TABLE COMPTES_SOURCES"), QStringLiteral("DROP TABLE PAS_DOUBLONS")});
    fixture.journal().open();
    EXPECT_EQ(fixture.queryColumn(
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                 "('IMPORTS', 'OPERATIONS_BANQUE', 'COMPTES_SOURCES', 'PAS_DOUBLONS') "
                                 "ORDER BY 1")),
              (QStringList{"COMPTES_SOURCES", "IMPORTS", "OPERATIONS_BANQUE", "PAS_DOUBLONS"}));
    book.importStatement(batch());
    EXPECT_EQ(liveLinks().size(), 3u);
}

TEST_F(BookImportTest, ARowToPointThatIsGoneRefusesTheWholeBatch)
{
    // With row 1 gone, the pointed link has no row to point. The whole batch must fail, with
    // neither the added rows nor an import record left behind.
    book.remove(1);
    const State before = state();
    EXPECT_THROW(book.importStatement(batch()), UserError);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(fixture.journal().imports(Courant, 10).empty());
}

TEST_F(BookImportTest, AReadOnlyJournalRefusesTheImportBeforeAnythingIsRead)
{
    ReadOnlyDirectory readOnly(fixture.directory());
    // Some environments cannot make the directory read-only, so the test skips there instead of
    // failing.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    try {
        fixture.journal().requireWritable(QStringLiteral("l'import du relevé"));
        ADD_FAILURE() << "a read-only journal was taken as writable";
    } catch (const UserError &error) {
        // The refusal message must name the database file so the user knows what could not be
        // written.
        EXPECT_TRUE(error.message().contains(QStringLiteral("BANQUE.DB"))) << error.message().toStdString();
    }
    readOnly.release();
    EXPECT_NO_THROW(fixture.journal().requireWritable(QStringLiteral("l'import du relevé")));
}

TEST_F(BookImportTest, AProgramKilledInsideTheImportLeavesNoneOfIt)
{
    // The "fast" death-test style runs the child directly after fork. The parent closes its
    // journal first so that the child opens the files with its own connection.
    GTEST_FLAG_SET(death_test_style, "fast");
    const State before = state();
    fixture.journal().close();
    const QString directory = fixture.directory();
    const Book::ImportBatch written = batch();
    EXPECT_EXIT(
        {
            Journal child(directory, QString::fromLatin1(JournalFixture::TablePassword));
            child.open();
            AccountBook childAccounts;
            Book childBook(child, childAccounts, clock);
            Book::Hooks hooks;
            hooks.insideImport = [] { std::raise(SIGKILL); };
            childBook.setHooks(hooks);
            childBook.importStatement(written);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // On reopening, nothing of the killed import may remain: no rows, no import record and no bank
    // lines. A fresh import then succeeds.
    fixture.journal().open();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(fixture.journal().imports(Courant, 10).empty());
    EXPECT_TRUE(fixture.queryColumn(QStringLiteral("SELECT NUMOPERATION FROM OPERATIONS_BANQUE")).isEmpty());
    book.importStatement(batch());
    EXPECT_EQ(fixture.journal().imports(Courant, 10).size(), 1u) << "the same import works at the next start";
}

TEST(BookImportOnAFullDisk, AnImportThatCannotBeWrittenWritesNothing)
{
    QTemporaryDir root;
    // The disk is small enough that, once filled, it cannot hold the batch built below.
    SmallDisk disk(QDir(root.path()).filePath(QStringLiteral("disque")), 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    Journal journal(disk.directory(), QString::fromLatin1(JournalFixture::TablePassword));
    journal.open();
    AccountBook accounts;
    accounts.setName(1, Courant);
    FixedClock clock{QDate(1999, 3, 15)};
    Book book(journal, accounts, clock);
    Book::ImportBatch batch;
    batch.record.account = Courant;
    batch.record.fileName = QStringLiteral("gros.csv");
    batch.record.sha256 = QStringLiteral("cd34");
    // Long labels, so that the batch needs more pages than the full disk has.
    for (int i = 0; i < 200; ++i) {
        Operation row = JournalFixture::debit(Courant, March5, 1 + i);
        // Labels are padded with X to 40 characters, and the bank label repeats it four times (160
        // characters). This ensures the batch needs more pages than remain.
        row.label = QStringLiteral("ACHAT %1 ").arg(i).leftJustified(40, QLatin1Char('X'));
        BankLink link = bankLine(row.label.repeated(4), -100 * (1 + i));
        batch.added.emplace_back(row, link);
    }
    // The balances are taken before the disk is filled, to prove that a failed write leaves them
    // unchanged.
    const BalancePair balances = accounts.balances(1);
    ASSERT_TRUE(disk.fill());
    try {
        book.importStatement(batch);
        ADD_FAILURE() << "imported on a full disk";
    } catch (const UserError &error) {
        // The failure must reach the user as a UserError naming the database file, and not as a
        // crash.
        EXPECT_TRUE(error.message().contains(QStringLiteral("BANQUE.DB"))) << error.message().toStdString();
    }
    EXPECT_EQ(accounts.balances(1), balances);
    EXPECT_TRUE(journal.month(Courant, March5, March5).empty());
    EXPECT_TRUE(journal.imports(Courant, 10).empty());
    disk.release();
    // Once space is released, the same batch imports all 200 rows. This shows the failure left
    // nothing half-written in the way.
    book.importStatement(batch);
    EXPECT_EQ(journal.month(Courant, March5, March5).size(), 200u);
    journal.close();
}

} // namespace

} // namespace talvane
