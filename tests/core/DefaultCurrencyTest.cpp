/*
 * Checks DefaultCurrency, built from the stored currency code of a settings file or journal. Only
 * the euro's id 18 makes it the euro; any other value reads as the franc. other() switches between
 * the two, and a default-constructed value, as for a new book, is the franc.
 */
#include "core/DefaultCurrency.h"

#include "core/Currency.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

struct StoredCase
{
    const char *name;
    int stored; // "Devise" of the settings file, or DEVISE of the journal
    int code;
    const char *word;
    const char *otherWord;
};

void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class DefaultCurrencyTest : public ::testing::TestWithParam<StoredCase>
{
};

TEST_P(DefaultCurrencyTest, AStoredCodeIsTheEuroOnlyWhenItIsTheEurosId)
{
    const StoredCase &c = GetParam();
    const DefaultCurrency currency(c.stored);
    // code() normalises the stored number: 5, 19 and -18 all read back as 0, so a stored value
    // need not be a valid id.
    EXPECT_EQ(currency.code(), c.code);
    EXPECT_EQ(currency.isEuro(), c.code == currency::Euro);
    EXPECT_EQ(currency.word(), QString::fromLatin1(c.word));
    EXPECT_EQ(currency.other().word(), QString::fromLatin1(c.otherWord));
    // other() never equals the currency and is its own inverse, so two calls return to the start.
    EXPECT_NE(currency.other(), currency);
    EXPECT_EQ(currency.other().other(), currency);
}

INSTANTIATE_TEST_SUITE_P(Codes, DefaultCurrencyTest,
                         ::testing::Values(StoredCase{"Franc", 0, 0, "FRANC", "EURO"},
                                           StoredCase{"Euro", 18, 18, "EURO", "FRANC"},
                                           StoredCase{"AnotherCurrencysId", 5, 0, "FRANC", "EURO"},
                                           StoredCase{"PastTheEuro", 19, 0, "FRANC", "EURO"},
                                           StoredCase{"Negative", -18, 0, "FRANC", "EURO"}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(DefaultCurrency, ANewBookIsKeptInFrancsAndTheCodesAreTheCurrencyListsIds)
{
    EXPECT_EQ(DefaultCurrency(), DefaultCurrency::franc());
    EXPECT_EQ(DefaultCurrency::franc().code(), currency::Franc);
    EXPECT_EQ(DefaultCurrency::euro().code(), currency::Euro);
    // These codes index the currency table directly: the euro's row holds code EURO and the
    // franc's row the list item Franc Français.
    EXPECT_EQ(QString::fromUtf8(currency::table()[std::size_t(DefaultCurrency::euro().code())].code),
              QStringLiteral("EURO"));
    EXPECT_EQ(QString::fromUtf8(currency::table()[std::size_t(DefaultCurrency::franc().code())].listItem),
              QStringLiteral("Franc Français"));
}

} // namespace
} // namespace talvane
