/*
 * Checks the conversion of a whole account set between francs and euros. The parameterised cases
 * cover the rewriting of one opening-balance text by a factor. The fixture cases run
 * CurrencyConversion over an AccountsBench, then read back the journal rows, the account book, the
 * form's opening texts and the settings file. A runner passed to convert decides how the work is
 * driven, which lets the tests cancel it or report a late cancel. Later cases show which changes
 * survive an unreadable box, a cancel or a settings file that cannot be written.
 */
#include "session/CurrencyConversion.h"

#include "core/Currency.h"
#include "core/UserError.h"
#include "session/AccountsSettings.h"
#include "store/Journal.h"
#include "support/AccountsBench.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

// Both factors come from the currency constants, so the cases multiply by the same numbers the
// program uses rather than by a hand-typed rate.
constexpr double ToEuro = currency::InverseTauxEuro;
constexpr double ToFranc = currency::TauxEuro;

// One rewrite case: the opening text, the factor it is multiplied by and the text expected back.
struct OpeningCase
{
    const char *text;
    double factor;
    // A converted value of nullptr stands for a text that convertedText must refuse, returning an
    // empty optional.
    const char *converted; // nullptr: not a number
};

// Lets gtest print a failing case as its text and factor instead of raw bytes.
void PrintTo(const OpeningCase &testCase, std::ostream *os)
{
    *os << '"' << testCase.text << "\" x " << testCase.factor;
}

class OpeningTexts : public ::testing::TestWithParam<OpeningCase>
{
};

TEST_P(OpeningTexts, AreRewrittenWithTwoDecimalsAndFifteenDigits)
{
    const OpeningCase &c = GetParam();
    const auto converted = CurrencyConversion::convertedText(QString::fromLatin1(c.text), c.factor);
    // Refused texts end here: there is no text to compare, only the absence of a value.
    if (!c.converted) {
        EXPECT_FALSE(converted.has_value());
        return;
    }
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(*converted, QString::fromLatin1(c.converted));
}

// The cases show rounding to the cent on each pass. 12345.67 × ToEuro gives "1882.09", but
// "1882.09" × ToFranc gives "12345.70", not the original amount. "1.5245E5" shows that exponent
// notation is read, while "12,5" shows that a decimal comma is not.
INSTANTIATE_TEST_SUITE_P(
    FrancAndEuro, OpeningTexts,
    ::testing::Values(OpeningCase{"12345.67", ToEuro, "1882.09"}, OpeningCase{"1000000", ToEuro, "152449.02"},
                      OpeningCase{"1000000000", ToEuro, "152449017.24"}, OpeningCase{"100", ToEuro, "15.24"},
                      OpeningCase{"-50", ToEuro, "-7.62"}, OpeningCase{"0", ToEuro, "0.00"},
                      OpeningCase{"15.24", ToFranc, "99.97"}, OpeningCase{"1882.09", ToFranc, "12345.70"},
                      OpeningCase{"1.5245E5", ToFranc, "1000006.45"}, OpeningCase{"12,5", ToEuro, nullptr},
                      OpeningCase{"ERROR", ToEuro, nullptr}, OpeningCase{"", ToEuro, nullptr}));

class CurrencyConversionTest : public ::testing::Test
{
protected:
    // Builds a fresh CurrencyConversion on every call and converts the form's opening texts in
    // place. runDirectly is the default, so only the cancel tests need to supply a runner.
    CurrencyConversion::Outcome
    convert(int currency, const CurrencyConversion::Runner &runner = CurrencyConversion::runDirectly)
    {
        return CurrencyConversion(table, bench.accounts, bench.iniPath())
            .convert(DefaultCurrency(currency), bench.form.openings, runner);
    }

    AccountsBench bench;
    Journal &table = bench.journal.journal();
};

TEST_F(CurrencyConversionTest, EverythingFollowsTheJournalIntoEuros)
{
    bench.declare({{QStringLiteral("COURANT"), QStringLiteral("12345.67")},
                   {QStringLiteral("LIVRET"), QStringLiteral("0")}});
    bench.addDebit(QStringLiteral("COURANT"), 100);
    bench.addCredit(QStringLiteral("LIVRET"), 50, true);
    // Slot 3 holds balances but no validated name; it is converted all the same, as realBalance(3)
    // shows below.
    bench.accounts.setBalances(3, {7, 7});          // a free slot is converted too
    bench.form.name(3) = QStringLiteral("NOUVEAU"); // typed, not validated yet
    bench.form.opening(3) = QStringLiteral("1000000");

    EXPECT_EQ(convert(currency::Euro), CurrencyConversion::Outcome::Converted);

    const QVector<Operation> rows = bench.journal.rows();
    EXPECT_DOUBLE_EQ(*rows[0].debit, 100 * ToEuro); // not rounded to the cent
    EXPECT_FALSE(rows[0].credit.has_value());
    EXPECT_DOUBLE_EQ(*rows[1].credit, 50 * ToEuro);
    EXPECT_EQ(table.recordedCurrency(), currency::Euro);

    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::euro());
    // The in-memory balance is 12345.67 − 100 = 12245.67, converted without rounding. The settings
    // file below stores the same value rounded to "1866.84".
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(1), 12245.67 * ToEuro);
    EXPECT_DOUBLE_EQ(bench.accounts.bankBalance(1), 12345.67 * ToEuro);
    EXPECT_DOUBLE_EQ(bench.accounts.bankBalance(2), 50 * ToEuro);
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(3), 7 * ToEuro);
    EXPECT_EQ(bench.accounts.openingText(1), QStringLiteral("1882.09"));

    EXPECT_EQ(bench.form.opening(1), QStringLiteral("1882.09"));
    EXPECT_EQ(bench.form.opening(2), QStringLiteral("0.00"));
    EXPECT_EQ(bench.form.opening(3), QStringLiteral("152449.02"));

    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("18"));
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("SOLDE1")), QStringLiteral("1882.09"));
    // The name typed into the form but never validated is not written by the conversion, so the
    // key keeps its earlier value.
    EXPECT_EQ(bench.ini(QStringLiteral("Comptes"), QStringLiteral("NOM3")), QStringLiteral("ERROR"));
    EXPECT_EQ(bench.ini(QStringLiteral("Soldes"), QStringLiteral("CptReel1")), QStringLiteral("1866.84"));
    // The settings record the journal's change marker, which ties the written balances to the
    // journal state they were computed from.
    EXPECT_EQ(bench.ini(QStringLiteral("Soldes"), QStringLiteral("Journal")), table.changeMarker());
}

TEST_F(CurrencyConversionTest, BackToFrancsGivesTheSameAmountsWithinFloatingPrecision)
{
    bench.declare({{QStringLiteral("COURANT"), QStringLiteral("0")}});
    bench.addDebit(QStringLiteral("COURANT"), 100);
    ASSERT_EQ(convert(currency::Euro), CurrencyConversion::Outcome::Converted);
    ASSERT_EQ(convert(currency::Franc), CurrencyConversion::Outcome::Converted);

    // The journal amounts are never rounded to the cent, so converting there and back gives 100
    // again, up to floating-point error, hence the tolerance.
    EXPECT_NEAR(*bench.journal.rows().front().debit, 100.0, 1e-9);
    EXPECT_NEAR(bench.accounts.realBalance(1), -100.0, 1e-9);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::franc());
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("0"));
}

// An unreadable box once stopped the rewrite: the boxes after it kept their franc texts and, corrected and
// validated again, were stored as euro balances 6.56 times too large.
TEST_F(CurrencyConversionTest, AnUnreadableOpeningBoxLeavesOnlyItselfUnconverted)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);
    bench.form.openings = {QStringLiteral("100"),  QString(),
                           QStringLiteral("12,5"), QStringLiteral("200"),
                           QStringLiteral("abc"),  QStringLiteral("-50")};

    // Built as a named object so that unconvertedSlots can be read after convert returns.
    CurrencyConversion conversion(table, bench.accounts, bench.iniPath());
    EXPECT_EQ(
        conversion.convert(DefaultCurrency::euro(), bench.form.openings, CurrencyConversion::runDirectly),
        CurrencyConversion::Outcome::OpeningNotConverted);

    const AccountsForm::Texts expected{QStringLiteral("15.24"), QString(),
                                       QStringLiteral("12,5"),  QStringLiteral("30.49"),
                                       QStringLiteral("abc"),   QStringLiteral("-7.62")};
    EXPECT_EQ(bench.form.openings, expected);
    // Slots count from 1. "12,5" sits in slot 3 and "abc" in slot 5. The empty box in slot 2 is
    // not reported: an empty box needs no conversion.
    EXPECT_EQ(conversion.unconvertedSlots(), QList<int>({3, 5}));
    EXPECT_DOUBLE_EQ(*bench.journal.rows().front().debit, 10 * ToEuro);
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(1), 90 * ToEuro);
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("18"));
}

TEST_F(CurrencyConversionTest, CancelledWhileRunningChangesNothing)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);
    const QByteArray before = bench.iniBytes();
    const AccountsForm form = bench.form;
    const AccountBook::SlotArray slotTable = bench.accounts.allSlots();

    // The progress callback returns false, so the work stops as soon as it reports progress. The
    // runner passes that result back as a cancel.
    const auto outcome = convert(currency::Euro, [](const CurrencyConversion::Work &work) {
        return work([](qint64, qint64) { return false; });
    });

    EXPECT_EQ(outcome, CurrencyConversion::Outcome::Cancelled);
    EXPECT_EQ(*bench.journal.rows().front().debit, 10.0);
    EXPECT_EQ(bench.accounts.allSlots(), slotTable);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::franc());
    EXPECT_EQ(bench.form, form);
    EXPECT_EQ(bench.iniBytes(), before);
}

TEST_F(CurrencyConversionTest, AConvertedJournalIsKeptWhenTheDisplayReportsACancelTooLate)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);

    // The work runs to the end with a callback that always returns true. The runner's false
    // arrives too late, and the outcome stays Converted because the journal already holds euros.
    const auto outcome = convert(currency::Euro, [](const CurrencyConversion::Work &work) {
        work([](qint64, qint64) { return true; });
        return false; // closed after the work had finished
    });

    EXPECT_EQ(outcome, CurrencyConversion::Outcome::Converted);
    EXPECT_EQ(bench.accounts.currency(), DefaultCurrency::euro());
    EXPECT_EQ(bench.ini(QStringLiteral("DeviseDefaut"), QStringLiteral("Devise")), QStringLiteral("18"));
}

TEST_F(CurrencyConversionTest, AReadOnlySettingsFileStillLeavesTheAccountsInTheJournalsCurrency)
{
    bench.declare({{QStringLiteral("A"), QStringLiteral("100")}});
    bench.addDebit(QStringLiteral("A"), 10);
    const QByteArray before = bench.iniBytes();
    ASSERT_TRUE(bench.makeIniReadOnly());

    // Writing the settings fails and convert throws. The checks below show the journal, the
    // account book and the form already in euros, while the file is byte-for-byte unchanged.
    EXPECT_THROW(convert(currency::Euro), UserError);

    EXPECT_EQ(bench.iniBytes(), before);
    EXPECT_DOUBLE_EQ(*bench.journal.rows().front().debit, 10 * ToEuro);
    EXPECT_EQ(bench.accounts.currency(),
              DefaultCurrency::euro()); // no second conversion at the next validation
    EXPECT_DOUBLE_EQ(bench.accounts.realBalance(1), 90 * ToEuro);
    EXPECT_EQ(bench.form.opening(1), QStringLiteral("15.24"));
}

} // namespace
} // namespace talvane
