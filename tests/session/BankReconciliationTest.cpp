/*
 * Tests the statement cycle of BankReconciliation over a Book built on a JournalFixture journal,
 * an AccountBook and a fixed clock. current() proposes the account's next statement, and save()
 * keeps one draft per account. standing() gives the gap between the ticked rows and the typed end,
 * and close() files the statement with its rows only at a gap of zero. Ticks go through
 * Book::toggleCleared, and any Book change to a reconciled row reopens its statement, which
 * history() and the month model must follow. The expected row lists rely on SetUp's rows being
 * numbered 1 to 4 in the order they are added.
 */
#include "session/BankReconciliation.h"

#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/JournalMonthModel.h"
#include "store/Journal.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/ReadOnlyDirectory.h"

#include <csignal>
#include <gtest/gtest.h>

namespace talvane {

namespace {

const QString Courant = QStringLiteral("COURANT");
const QDate October31(2026, 10, 31);
const QDate November30(2026, 11, 30);

// COURANT opened with 100: a cleared salary of 1000 in October (before the first statement's date), then
// in November a rent of 400 cleared, groceries of 60 not yet, and in December a row cleared early.
class BankReconciliationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.add({JournalFixture::cleared(JournalFixture::credit(Courant, QDate(2026, 10, 5), 1000)),
                     JournalFixture::cleared(JournalFixture::debit(Courant, QDate(2026, 11, 3), 400)),
                     JournalFixture::debit(Courant, QDate(2026, 11, 12), 60),
                     JournalFixture::cleared(JournalFixture::debit(Courant, QDate(2026, 12, 2), 25))});
        // Slot 0 holds COURANT with the opening of 100 that every expected start builds on; the
        // bank figure 675 in the pair is what later ticks move.
        AccountBook::SlotArray table{};
        table[0] = {Courant, QStringLiteral("100"), {640, 675}};
        accounts.setSlots(table);
    }
    // Runs action and returns the message of the UserError it throws, or an empty string when none
    // is thrown, so tests compare the exact text a user sees.
    QString refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const UserError &error) {
            return error.message();
        }
        return {};
    }
    // Takes the statement proposed at November30, types its end and marks the end known, which
    // close requires.
    BankStatement november(double end)
    {
        BankStatement statement = reconciliation.current(Courant, November30);
        statement.end = end;
        statement.endKnown = true;
        return statement;
    }

    JournalFixture fixture;
    AccountBook accounts;
    FixedClock clock{QDate(2026, 12, 13)};
    Book book{fixture.journal(), accounts, clock};
    BankReconciliation reconciliation{book};
};

TEST_F(BankReconciliationTest, TheFirstStatementStartsFromTheOpeningAndWhatWasClearedBeforeItsMonth)
{
    // An old row never cleared is still outstanding: listed.
    fixture.add(JournalFixture::debit(Courant, QDate(2026, 9, 20), 7));
    const BankStatement first = reconciliation.current(Courant, November30);
    EXPECT_EQ(first.number, 1);
    // The row added here is numbered 5, yet it is listed before 2 and 3.
    EXPECT_DOUBLE_EQ(first.start, 1100.0) << "the opening and the salary cleared in October";
    // The rows of November and the old outstanding one; the December row is after the date.
    EXPECT_EQ(JournalFixture::numbersOf(reconciliation.rows(first)), (QVector<qint64>{5, 2, 3}));
}

TEST_F(BankReconciliationTest, TheGapFollowsTheTicksAndOnlyZeroCloses)
{
    // With only the rent ticked, the ticked side is 1100 - 400 = 700, so an end of 640 leaves a
    // gap of 640 - 700 = -60.
    BankStatement statement = november(640.0); // 1100 - 400 - 60
    reconciliation.save(statement);
    EXPECT_DOUBLE_EQ(reconciliation.standing(statement).gap, -60.0);
    EXPECT_EQ(refusal([&] { reconciliation.close(statement); }),
              QStringLiteral("L'écart est de -60,00 : le relevé ne peut être clos qu'à un écart de 0,00."));
    BankStatement withoutEnd = reconciliation.current(Courant, November30);
    withoutEnd.endKnown = false;
    EXPECT_EQ(refusal([&] { reconciliation.close(withoutEnd); }),
              QStringLiteral("Tapez le solde final du relevé avant de le clore."));
    // Neither refusal closes anything.
    EXPECT_TRUE(reconciliation.history(Courant).empty());
    // Ticking the groceries brings the ticked side to 640 and the gap to zero; the stored bank
    // figure drops from 675 by the 60.
    book.toggleCleared(3);
    EXPECT_TRUE(reconciliation.standing(statement).balanced);
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 615.0) << "the tick is the journal's toggle";
    reconciliation.close(statement);

    const std::vector<BankStatement> history = reconciliation.history(Courant);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].number, 1);
    // rows counts three, and statementRows ties row 1 to the statement along with 2 and 3,
    // although its amount was already in the start.
    EXPECT_EQ(history[0].rows, 3);
    EXPECT_EQ(history[0].closedAt.date(), clock.today());
    EXPECT_EQ(JournalFixture::numbersOf(reconciliation.statementRows(history[0])),
              (QVector<qint64>{1, 2, 3}));

    // The next one starts from its end, with the rows no statement holds.
    const BankStatement next = reconciliation.current(Courant, QDate(2026, 12, 31));
    // The next statement starts at the closed end of 640 and lists only row 4, because rows 1 to 3
    // now belong to statement 1.
    EXPECT_EQ(next.number, 2);
    EXPECT_DOUBLE_EQ(next.start, 640.0);
    EXPECT_EQ(JournalFixture::numbersOf(reconciliation.rows(next)), (QVector<qint64>{4}));
}

TEST_F(BankReconciliationTest, AStatementDatedBeforeTheLastClosedOneIsRefused)
{
    book.toggleCleared(3);
    reconciliation.close(november(640.0));
    // Saving a statement dated before the closed one is refused, and the message names the closed
    // statement's number and date.
    BankStatement earlier = reconciliation.current(Courant, QDate(2026, 11, 15));
    const QString message = refusal([&] { reconciliation.save(earlier); });
    EXPECT_TRUE(message.contains(QStringLiteral("précède le relevé n° 1 du 30/11/2026")))
        << message.toStdString();
}

TEST_F(BankReconciliationTest, AnAccountKeepsOneStatementBeingReconciled)
{
    BankStatement statement = november(10.0);
    reconciliation.save(statement);
    statement.end = 640.0;
    statement.date = QDate(2026, 11, 29);
    // The second save updates the same draft instead of adding one: the journal keeps a single
    // statement with the later end and date.
    reconciliation.save(statement);
    const std::vector<BankStatement> all = fixture.journal().bankStatements(Courant);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_DOUBLE_EQ(all[0].end, 640.0);
    EXPECT_EQ(reconciliation.current(Courant, November30).date, QDate(2026, 11, 29))
        << "the one kept comes back";
}

TEST_F(BankReconciliationTest, UntickingOrModifyingAReconciledRowReopensItsStatement)
{
    book.toggleCleared(3);
    reconciliation.close(november(640.0));
    // Unticked in the journal: the statement no longer adds up, it is open again with none of its rows.
    book.toggleCleared(2);
    EXPECT_TRUE(reconciliation.history(Courant).empty());
    EXPECT_EQ(JournalFixture::numbersOf(reconciliation.rows(reconciliation.current(Courant, November30))),
              (QVector<qint64>{2, 3}));
    EXPECT_FALSE(fixture.journal().statementOfRow(1).has_value());
    // Closed again, then the rent modified: the journal's modify writes the row anew without its mark.
    book.toggleCleared(2);
    reconciliation.close(november(640.0));
    Operation rent = *fixture.row(2);
    rent.post = QStringLiteral("LOGEMENT");
    // modify rewrites the rent without its mark, which is enough to reopen the statement.
    book.modify(2, rent);
    EXPECT_TRUE(reconciliation.history(Courant).empty());
}

// A statement moved to another date: the start its old date gave follows, one the user typed stays.
TEST_F(BankReconciliationTest, AStatementMovedToAnotherDateKeepsOnlyATypedStart)
{
    const BankStatement fresh = reconciliation.current(Courant, November30);
    // Moved to October: the salary of October is then one of its rows, no longer in its start.
    EXPECT_DOUBLE_EQ(reconciliation.redated(fresh, October31).start, 100.0);

    reconciliation.save(fresh);
    const BankStatement draft = reconciliation.current(Courant, November30);
    ASSERT_NE(draft.id, 0);
    EXPECT_DOUBLE_EQ(reconciliation.redated(draft, October31).start, 100.0) << "a start never typed";
    EXPECT_EQ(reconciliation.redated(draft, October31).date, October31);

    // A start set by hand survives the move unchanged.
    BankStatement typed = draft;
    typed.start = 1234.56;
    EXPECT_DOUBLE_EQ(reconciliation.redated(typed, October31).start, 1234.56);
}

TEST_F(BankReconciliationTest, ChangingAReconciledRowIsAskedNamingItsStatement)
{
    book.toggleCleared(3);
    reconciliation.close(november(640.0));
    // The question names the statement and uses the verb passed in; an empty question for row 4
    // means no confirmation is needed.
    EXPECT_EQ(reconciliation.reopeningQuestion(*fixture.row(2), QStringLiteral("supprimer")),
              QStringLiteral("Cette opération est rapprochée avec le relevé n° 1 du 30/11/2026. La supprimer "
                             "rouvrira ce relevé, qu'il faudra rapprocher de nouveau. Continuer ?"));
    EXPECT_TRUE(reconciliation.reopeningQuestion(*fixture.row(4), QStringLiteral("modifier")).isEmpty())
        << "a row after the statement is not reconciled";
}

TEST_F(BankReconciliationTest, TheMonthViewShowsAReconciledRowAsRAndFollowsItsStatement)
{
    JournalMonthModel model(fixture.journal());
    // The model learns of changes only through journalChanged, so this connection is what lets it
    // redraw the marks.
    QObject::connect(&book, &Book::journalChanged, &model,
                     [&model](const JournalChange &change) { model.follow(change); });
    model.showMonth(Courant, QDate(2026, 11, 1), November30);
    const auto marks = [&model] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.index(row, JournalMonthModel::Cleared).data().toString();
        return shown;
    };
    book.toggleCleared(3);
    EXPECT_EQ(marks(), (QStringList{"E", "E"}));
    reconciliation.close(november(640.0));
    // Once their statement closes, the shown marks turn from E to R. The edit role still gives the
    // stored E, and the accessible text says the row is reconciled.
    EXPECT_EQ(marks(), (QStringList{"R", "R"}));
    EXPECT_EQ(model.index(0, JournalMonthModel::Cleared).data(Qt::EditRole).toString(), QStringLiteral("E"))
        << "the stored mark stays E";
    EXPECT_TRUE(
        model.index(0, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("rapprochée")));
    // Unticking row 3 reopens the statement, so row 2 shows E again and row 3 a blank.
    book.toggleCleared(3); // the statement opens again
    EXPECT_EQ(marks(), (QStringList{"E", " "}));
}

// The account's name read back from the journal and bound again in the next write, then the journal
// closed: every text bound belongs to the query that binds it.
TEST_F(BankReconciliationTest, AStatementReadBackIsSavedAgainAndTheJournalClosesCleanly)
{
    reconciliation.save(november(10.0));
    // Each pass reads the draft back and saves it again, binding the account name read from the
    // journal. Closing and reopening must then work and keep the last end, 20 + 2.
    for (int i = 0; i < 3; ++i) {
        BankStatement again = fixture.journal().bankStatements(Courant).front();
        again.end = 20.0 + i;
        reconciliation.save(again);
    }
    fixture.journal().close();
    fixture.journal().open();
    EXPECT_DOUBLE_EQ(fixture.journal().bankStatements(Courant).front().end, 22.0);
}

TEST_F(BankReconciliationTest, ADeletedReconciledRowReopensItsStatement)
{
    book.toggleCleared(3);
    reconciliation.close(november(640.0));
    // Removing row 3 through Book reopens statement 1, just as unticking does.
    book.remove(3);
    EXPECT_TRUE(reconciliation.history(Courant).empty());
}

TEST_F(BankReconciliationTest, AProgramKilledWhileClosingLeavesEveryRowUntied)
{
    // The fast style forks the child straight into the death-test block. The parent's journal is
    // closed first so the child opens its own connection on the same directory.
    GTEST_FLAG_SET(death_test_style, "fast");
    book.toggleCleared(3);
    const BankStatement statement = november(640.0);
    fixture.journal().close();
    const QString directory = fixture.directory();
    // The child raises SIGKILL from the insideClose hook, partway through close. Afterwards
    // neither RELEVES_LIGNES nor RELEVES may hold a row, so the closing is all or nothing.
    EXPECT_EXIT(
        {
            Journal child(directory, QString::fromLatin1(JournalFixture::TablePassword));
            child.open();
            AccountBook childAccounts;
            childAccounts.setName(1, Courant);
            Book childBook(child, childAccounts, clock);
            Book::Hooks hooks;
            hooks.insideClose = [] { std::raise(SIGKILL); };
            childBook.setHooks(hooks);
            BankReconciliation(childBook).close(statement);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    fixture.journal().open();
    EXPECT_TRUE(fixture.queryColumn(QStringLiteral("SELECT NUMOPERATION FROM RELEVES_LIGNES")).isEmpty());
    EXPECT_TRUE(fixture.queryColumn(QStringLiteral("SELECT NUMRELEVE FROM RELEVES")).isEmpty());
    // The same statement value then closes normally in the parent.
    reconciliation.close(statement);
    EXPECT_EQ(reconciliation.history(Courant).size(), 1u) << "the same closing works at the next start";
}

TEST_F(BankReconciliationTest, ATickOnAJournalThatBecameReadOnlyIsRefusedAndChangesNothing)
{
    const BankStatement statement = november(640.0);
    ReadOnlyDirectory readOnly(fixture.directory());
    // When the directory cannot be made read-only, the test is skipped rather than failed.
    if (!readOnly.readOnly())
        GTEST_SKIP() << readOnly.skipReason();
    // The tick is refused with a UserError, and neither the row's mark nor the gap of -60 changes.
    EXPECT_THROW(book.toggleCleared(3), UserError);
    EXPECT_FALSE(fixture.row(3)->isCleared());
    EXPECT_DOUBLE_EQ(reconciliation.standing(statement).gap, -60.0);
}

} // namespace

} // namespace talvane
