#include "store/JournalStatements.h"
#include "support/JournalFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

using namespace talvane;

namespace {

// How SQLite must run each statement that the journal runs: the index (or the key) that serves it.
// nullptr: a statement that reads nothing (an INSERT of values).
const std::map<std::string, const char *> &expectedAccess()
{
    static const std::map<std::string, const char *> access = {
        {"fetchOne", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"rowsBetween", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
        {"monthView", "SEARCH BANQUE USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION>? AND "
                      "DATEOPERATION<?)"},
        // The import's candidates around the file's dates: the rows of the account, and the ties to the bank.
        {"pointableRows", "SEARCH BANQUE USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION>? AND "
                          "DATEOPERATION<?)"},
        {"bankLinks", "SEARCH L USING INDEX OPERATIONS_BANQUE_DATES (COMPTEBANCAIRE=? AND DATECOMPTA>? AND "
                      "DATECOMPTA<?)"},
        // The reconciliation's rows: an account's up to a date (the rows not cleared by the mark's ranges,
        // the cleared ones from the waiting table; the test below has every part), and those of one
        // statement.
        {"unreconciledRows", "SEARCH A USING COVERING INDEX RELEVES_ATTENTE_COMPTES (COMPTEBANCAIRE=?)\n"
                             "SEARCH B USING INTEGER PRIMARY KEY (rowid=?)"},
        // Before the first statement, the cleared rows by the month index from the statement's month.
        {"unreconciledRowsFrom",
         "SEARCH B USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION>? AND DATEOPERATION<?)"},
        {"clearedTotalBefore",
         "SEARCH BANQUE USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION<?)"},
        {"statementRows", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"reconciledRows",
         "SEARCH BANQUE USING COVERING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION>? AND "
         "DATEOPERATION<?)"},
        {"labelPosts", "SEARCH BANQUE USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=? AND DATEOPERATION>? AND "
                       "DATEOPERATION<?)"},
        {"latestCheque", "SEARCH BANQUE USING INDEX BANQUE_MOIS (COMPTEBANCAIRE=?)"},
        {"automaticRows",
         "SEARCH BANQUE USING INDEX BANQUE_AUTOMATIQUES_DATES (AUTOMATISE=? AND DATEOPERATION<?)"},
        {"balances", "SEARCH BANQUE USING COVERING INDEX BANQUE_SOLDES (COMPTEBANCAIRE=?)"},
        {"postTotalOfAccount", "SEARCH BANQUE USING INDEX BANQUE_POSTES (POSTECONCERNE=? AND DATEOPERATION>? "
                               "AND DATEOPERATION<?)"},
        {"postTotal",
         "SEARCH BANQUE USING INDEX BANQUE_POSTES (POSTECONCERNE=? AND DATEOPERATION>? AND DATEOPERATION<?)"},
        {"postRowsOfAccount", "SEARCH BANQUE USING INDEX BANQUE_POSTES (POSTECONCERNE=? AND DATEOPERATION>? "
                              "AND DATEOPERATION<?)"},
        {"postRows",
         "SEARCH BANQUE USING INDEX BANQUE_POSTES (POSTECONCERNE=? AND DATEOPERATION>? AND DATEOPERATION<?)"},
        {"monthlySums",
         "SEARCH BANQUE USING INDEX BANQUE_POSTES (POSTECONCERNE=? AND DATEOPERATION>? AND DATEOPERATION<?)"},
        // The partial index holds only the rows to refuse: nothing else is read.
        {"firstAmountNotANumber", "SEARCH BANQUE USING INDEX BANQUE_NON_NOMBRES"},
        {"storedAmounts", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"insert", nullptr},
        {"update", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"remove", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"toggleCleared", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid=?)"},
        {"countAll", "SCAN BANQUE USING COVERING INDEX"},
        {"accountsNamed", "SCAN BANQUE USING COVERING INDEX BANQUE_"},
        {"chunkEnd", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid>?)"},
        {"scaleAmounts", "SEARCH BANQUE USING INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
        {"countAccount", "SEARCH BANQUE USING COVERING INDEX BANQUE_"},
        {"removeAccountChunk", "SEARCH BANQUE USING COVERING INDEX BANQUE_"},
    };
    return access;
}

// The plan lines of a statement as SQLite would run it on the file, its values bound as NULL.
QStringList planOf(const QString &databasePath, const QString &statement)
{
    const QString name = QStringLiteral("journal-plan-test");
    QStringList lines;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement)) {
                error = query.lastError().text();
            } else {
                for (qsizetype i = 0; i < statement.count(QLatin1Char('?')); ++i)
                    query.bindValue(int(i), QVariant());
                if (!query.exec())
                    error = query.lastError().text();
                while (query.next())
                    lines << query.value(3).toString();
            }
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << " in " << statement.toStdString();
    return lines;
}

// The journal as the program makes it, and the same after ANALYZE on many rows (another tool may have
// left statistics behind, which change the planner's choices).
class JournalPlanTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!GetParam())
            return;
        fixture.writeBehindTheJournal(
            {QStringLiteral(
                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000) "
                 "INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, NUMCHEQUE, LIBELLE, "
                 "POSTECONCERNE, DEPENSE, RECETTE, ENREGISTRE, AUTOMATISE) "
                 "SELECT 'C' || (I % 10), DATE('2016-01-01', '+' || (I % 3650) || ' days'), 'M' || (I % 6), "
                 "CASE WHEN I % 6 = 0 THEN I END, 'L' || I, 'P' || (I % 25), "
                 "CASE WHEN I % 5 THEN I * 0.1 END, CASE WHEN I % 5 = 0 THEN I * 0.1 END, "
                 "CASE WHEN I % 3 = 0 THEN 'E' ELSE ' ' END, CASE WHEN I % 100 = 0 THEN 'A' ELSE ' ' END "
                 "FROM N"),
             QStringLiteral("ANALYZE")});
    }

    JournalFixture fixture;
};

TEST_P(JournalPlanTest, EveryStatementOfTheJournalUsesItsIndex)
{
    for (const journal::sql::Named &statement : journal::sql::all()) {
        const auto expected = expectedAccess().find(statement.name);
        ASSERT_NE(expected, expectedAccess().end()) << statement.name << " has no expected plan here";
        const QStringList plan = planOf(fixture.databasePath(), statement.text);
        const std::string shown = plan.join(QLatin1String(" | ")).toStdString();
        if (!expected->second) {
            EXPECT_TRUE(plan.isEmpty()) << statement.name << ": " << shown;
            continue;
        }
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(QLatin1String(expected->second)))
            << statement.name << ": " << shown;
        for (const QString &line : plan) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("SCAN ")) && !line.contains(QStringLiteral("INDEX")))
                << statement.name << " reads a whole table: " << shown;
            EXPECT_NE(line, QStringLiteral("SCAN BANQUE"))
                << statement.name << " reads the whole table: " << shown;
            EXPECT_FALSE(line.contains(QStringLiteral("FOR ORDER BY")))
                << statement.name << " sorts: " << shown;
        }
    }
}

// Every part of the rows to reconcile reads a range of an index, never the whole account: a book of years
// with its statements closed has only a few such rows.
TEST_P(JournalPlanTest, TheRowsToReconcileAreReadByRangesOfTheMarkAndTheWaitingRows)
{
    const QString plan =
        planOf(fixture.databasePath(), journal::sql::unreconciledRows()).join(QLatin1Char('\n'));
    for (const char *part : {"SEARCH B USING INDEX BANQUE_SOLDES (COMPTEBANCAIRE=? AND ENREGISTRE=?)",
                             "SEARCH B USING INDEX BANQUE_SOLDES (COMPTEBANCAIRE=? AND ENREGISTRE<?)",
                             "SEARCH B USING INDEX BANQUE_SOLDES (COMPTEBANCAIRE=? AND ENREGISTRE>?)",
                             "SEARCH A USING COVERING INDEX RELEVES_ATTENTE_COMPTES (COMPTEBANCAIRE=?)"})
        EXPECT_TRUE(plan.contains(QLatin1String(part))) << part << " missing from: " << plan.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalPlanTest, ::testing::Values(false, true),
                         [](const auto &testInfo) { return testInfo.param ? "Analyzed" : "AsCreated"; });

} // namespace
