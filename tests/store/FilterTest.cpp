/*
 * Runs each Filter constructor in a case table against one shared sample journal, checking three
 * views of the same filter. text() is the quoted condition shown on screen, with day/month/year
 * dates. sqlCondition() with bindings() is run read-only on the journal's SQLite file. matches()
 * is applied to each row in memory. Both the SQL rows and the in-memory decision must equal the
 * case's expected label set, so the two paths cannot drift apart. Separate tests pin the
 * placeholder form with ISO dates, and the month helpers filtreMois and finDeMois.
 */
#include "store/Filter.h"

#include "support/JournalFixture.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace talvane;

namespace {

struct FilterCase
{
    const char *name;
    // A factory, so each test builds its own Filter from the table.
    std::function<Filter()> make;
    const char *text;
    QSet<QString> labels; // rows of the sample journal that the filter selects
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

// Builds a 1.0 debit through JournalFixture and tags it with a one-letter label, so the rows a
// filter selects can be compared as a set of labels.
Operation sample(const char *label, const QString &account, QDate date, const QString &post)
{
    Operation row = JournalFixture::debit(account, date, 1.0, post);
    row.label = QString::fromLatin1(label);
    return row;
}

// One journal that every filter case runs against: rows on and just past each bound, empty fields,
// near misses ("e", "a", a lower-case account) and names with an apostrophe.
QVector<Operation> sampleRows()
{
    const QString courant = QStringLiteral("COURANT");
    Operation a = sample("A", courant, QDate(1999, 3, 1), QStringLiteral("LOYER"));
    a.mode = QStringLiteral("CHEQUE");
    a.cheque = 101;
    Operation b =
        JournalFixture::cleared(sample("B", courant, QDate(1999, 3, 31), QStringLiteral("SALAIRE")));
    Operation c = sample("C", courant, QDate(1999, 2, 28), QStringLiteral("LOYER"));
    // A zero cheque number, like H's -5, must not count as a cheque, because the condition is
    // NUMCHEQUE > 0; only A passes accountWithCheque.
    c.cheque = 0;
    Operation d = sample("D", courant, QDate(1999, 4, 1), QStringLiteral("LOYER"));
    d.automatic = QStringLiteral("A");
    Operation e = JournalFixture::cleared(
        sample("E", QStringLiteral("EPARGNE"), QDate(1999, 3, 15), QStringLiteral("SALAIRE")));
    Operation f =
        sample("F", QStringLiteral("L'AUTRE"), QDate(1999, 3, 10), QStringLiteral("FRAIS D'AGENCE"));
    // G has no date, so no date-range case may select it, though it matches the account.
    Operation g = sample("G", courant, QDate(), QStringLiteral("LOYER"));
    // A blank and a lower-case e in the cleared field: accountCleared selects only B, so neither
    // may count as cleared.
    g.cleared = QStringLiteral(" ");
    Operation h = sample("H", courant, QDate(1999, 3, 15), QString());
    h.cleared = QStringLiteral("e");
    h.cheque = -5;
    Operation i = sample("I", QStringLiteral("courant"), QDate(1999, 3, 15), QStringLiteral("LOYER"));
    i.automatic = QStringLiteral("a");
    return {a, b, c, d, e, f, g, h, i};
}

const QString Courant = QStringLiteral("COURANT");

// Month bounds are inclusive. March 1999 on COURANT selects A (1 March), B (31 March) and H (15
// March), but not C (28 February), D (1 April), G (no date) or I (other account). The text pads
// the day but not the month, as in '01/3/1999'. The post-period forms print ">='" without the
// space that accountMonth puts after >=, and each spelling is pinned exactly. Apostrophes appear
// unescaped in text, which is display only; the SQL side binds them.
const std::vector<FilterCase> cases = {
    {"everything", [] { return Filter(); }, "", {"A", "B", "C", "D", "E", "F", "G", "H", "I"}},
    {"account",
     [] { return Filter::account(Courant); },
     "COMPTEBANCAIRE = 'COURANT'",
     {"A", "B", "C", "D", "G", "H"}},
    {"accountCleared",
     [] { return Filter::accountCleared(Courant); },
     "COMPTEBANCAIRE = 'COURANT' AND ENREGISTRE = 'E'",
     {"B"}},
    {"accountWithCheque",
     [] { return Filter::accountWithCheque(Courant); },
     "COMPTEBANCAIRE = 'COURANT' AND NUMCHEQUE > 0",
     {"A"}},
    {"accountMonth",
     [] { return Filter::accountMonth(Courant, QDate(1999, 3, 1), QDate(1999, 3, 31)); },
     "COMPTEBANCAIRE = 'COURANT' AND DATEOPERATION >= '01/3/1999' AND DATEOPERATION <= '31/3/1999'",
     {"A", "B", "H"}},
    {"accountMonthLeapFebruary",
     [] { return Filter::accountMonth(Courant, QDate(2000, 2, 1), QDate(2000, 2, 29)); },
     "COMPTEBANCAIRE = 'COURANT' AND DATEOPERATION >= '01/2/2000' AND DATEOPERATION <= '29/2/2000'",
     {}},
    {"accountMonthDecember",
     [] { return Filter::accountMonth(Courant, QDate(1998, 12, 1), QDate(1998, 12, 31)); },
     "COMPTEBANCAIRE = 'COURANT' AND DATEOPERATION >= '01/12/1998' AND DATEOPERATION <= '31/12/1998'",
     {}},
    {"accountPostPeriod",
     [] {
         return Filter::accountPostPeriod(Courant, QStringLiteral("LOYER"), QDate(1999, 2, 1),
                                          QDate(1999, 3, 31));
     },
     "COMPTEBANCAIRE = 'COURANT' AND POSTECONCERNE = 'LOYER' AND DATEOPERATION >='01/2/1999' AND "
     "DATEOPERATION <='31/3/1999'",
     {"A", "C"}},
    {"postPeriod",
     [] { return Filter::postPeriod(QStringLiteral("SALAIRE"), QDate(1999, 3, 1), QDate(1999, 3, 31)); },
     "POSTECONCERNE = 'SALAIRE' AND DATEOPERATION >='01/3/1999' AND DATEOPERATION <='31/3/1999'",
     {"B", "E"}},
    {"automatic", [] { return Filter::automatic(); }, "AUTOMATISE = 'A'", {"D"}},
    {"accountWithApostrophe",
     [] { return Filter::account(QStringLiteral("L'AUTRE")); },
     "COMPTEBANCAIRE = 'L'AUTRE'",
     {"F"}},
    {"postWithApostrophe",
     [] {
         // A whole year on a post whose name holds an apostrophe selects F alone, through the SQL
         // bindings as well as in memory.
         return Filter::postPeriod(QStringLiteral("FRAIS D'AGENCE"), QDate(1999, 1, 1), QDate(1999, 12, 31));
     },
     "POSTECONCERNE = 'FRAIS D'AGENCE' AND DATEOPERATION >='01/1/1999' AND DATEOPERATION <='31/12/1999'",
     {"F"}},
    {"accountWithoutRows",
     [] { return Filter::account(QStringLiteral("INCONNU")); },
     "COMPTEBANCAIRE = 'INCONNU'",
     {}},
};

class FilterCaseTest : public ::testing::TestWithParam<FilterCase>
{
protected:
    // Builds the journal once for every case; the tests only read it, so the cases cannot affect
    // each other.
    static void SetUpTestSuite()
    {
        journal = std::make_unique<JournalFixture>();
        journal->add(sampleRows());
    }
    static void TearDownTestSuite() { journal.reset(); }

    static QSet<QString> labelsOf(const QVector<Operation> &rows)
    {
        QSet<QString> labels;
        for (const Operation &row : rows)
            labels.insert(row.label);
        return labels;
    }

    static std::unique_ptr<JournalFixture> journal;
};

// Definition of the static member that the suite shares.
std::unique_ptr<JournalFixture> FilterCaseTest::journal;

TEST_P(FilterCaseTest, RendersTheScreenText)
{
    EXPECT_EQ(GetParam().make().text().toStdString(), GetParam().text);
}

// The labels of the rows that the filter's SQL condition selects, its values bound.
QStringList sqlLabels(const QString &databasePath, const Filter &filter)
{
    const QString name = QStringLiteral("filter-test");
    QStringList labels;
    QString error;
    {
        // The inner braces destroy db and query before removeDatabase, which Qt expects of a
        // connection that is about to be removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        // Read-only, so a filter's SQL cannot alter the journal that the other cases share.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // The condition carries ? placeholders, filled in order by position from bindings().
            query.prepare(QStringLiteral("SELECT LIBELLE FROM BANQUE WHERE ") + filter.sqlCondition());
            for (qsizetype i = 0; i < filter.bindings().size(); ++i)
                query.bindValue(int(i), filter.bindings()[i]);
            // On failure the error is kept, and next() then yields no rows.
            if (!query.exec())
                error = query.lastError().text();
            while (query.next())
                labels << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The error is reported but the labels are still returned, so the caller's comparison also
    // shows what came back.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return labels;
}

TEST_P(FilterCaseTest, SqlSelectsTheExpectedRows)
{
    const QStringList labels = sqlLabels(journal->databasePath(), GetParam().make());
    // The set comparison alone would hide a row returned twice; the size check catches it.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()), GetParam().labels);
    EXPECT_EQ(labels.size(), GetParam().labels.size());
}

// The filter decides in memory as it does in SQL, on every row, empty fields included.
TEST_P(FilterCaseTest, InMemoryMatchAgreesWithSql)
{
    const Filter filter = GetParam().make();
    for (const Operation &row : journal->rows())
        EXPECT_EQ(filter.matches(row), GetParam().labels.contains(row.label)) << row.label.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterCaseTest, ::testing::ValuesIn(cases),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(FilterTest, BindsNamesAndStoredDatesInsteadOfQuotingThem)
{
    // The apostrophe name reaches SQL verbatim as a bound value rather than quoted into the text,
    // and dates are bound as yyyy-MM-dd strings, not the screen's d/M/yyyy.
    const Filter filter = Filter::accountPostPeriod(QStringLiteral("L'AUTRE"), QStringLiteral("P"),
                                                    QDate(1999, 3, 1), QDate(1999, 3, 31));
    EXPECT_EQ(filter.sqlCondition().toStdString(),
              "COMPTEBANCAIRE = ? AND POSTECONCERNE = ? AND DATEOPERATION >= ? AND DATEOPERATION <= ?");
    EXPECT_EQ(filter.bindings(), (QVariantList{QStringLiteral("L'AUTRE"), QStringLiteral("P"),
                                               QStringLiteral("1999-03-01"), QStringLiteral("1999-03-31")}));
    // The empty filter's condition "1" makes "WHERE 1" select every row, as the "everything" case
    // expects.
    EXPECT_EQ(Filter().sqlCondition().toStdString(), "1");
    EXPECT_TRUE(Filter().isEmpty());
}

TEST(FiltreMois, MonthViewTextOfMarch1999)
{
    // From a day in March 1999 and month 3, the filter spans 1 to 31 March.
    const Filter filter = filtreMois(QStringLiteral("COURANT"), finDeMois(QDate(1999, 3, 15), 3));
    EXPECT_EQ(filter.text(), QStringLiteral("COMPTEBANCAIRE = 'COURANT' AND DATEOPERATION >= '01/3/1999' AND "
                                            "DATEOPERATION <= '31/3/1999'"));
}

TEST(FiltreMois, LeapFebruaryEndsOnThe29th)
{
    // From a day in March 2000 and month 2, the range ends on 29 February, 2000 being a leap year.
    const Filter filter = filtreMois(QStringLiteral("LIVRET"), finDeMois(QDate(2000, 3, 15), 2));
    EXPECT_EQ(filter.text(), QStringLiteral("COMPTEBANCAIRE = 'LIVRET' AND DATEOPERATION >= '01/2/2000' AND "
                                            "DATEOPERATION <= '29/2/2000'"));
}

} // namespace
