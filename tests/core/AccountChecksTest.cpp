/*
 * Checks the rules on account names in AccountsForm: which names a slot may hold, which free slots
 * count as gaps before a used slot, and when a name repeats. Each test lists slot contents from
 * the first slot onward through the names helper.
 */
#include "core/AccountChecks.h"

#include <gtest/gtest.h>

namespace talvane {
namespace {

AccountsForm::Texts names(std::initializer_list<const char *> list)
{
    AccountsForm::Texts texts;
    // Each name goes to the slot at its own position, so names({"", "B"}) leaves slot 0 empty and
    // puts B in slot 1.
    std::size_t i = 0;
    for (const char *name : list)
        texts[i++] = QString::fromUtf8(name);
    return texts;
}

TEST(AccountChecks, UsableNames)
{
    EXPECT_TRUE(accountChecks::isUsableName(QStringLiteral("COURANT")));
    EXPECT_TRUE(accountChecks::isUsableName(QStringLiteral("error"))) << "only the exact marker is refused";
    EXPECT_FALSE(accountChecks::isUsableName(QString()));
    EXPECT_FALSE(accountChecks::isUsableName(QStringLiteral("ERROR")))
        << "the settings file would read the slot back as free";
}

TEST(AccountChecks, OpeningBalances)
{
    for (const char *good : {"0", "-12.50", "1e3", " 7 "})
        EXPECT_TRUE(accountChecks::isOpeningBalance(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "12,50", "douze", "inf", "nan", "0x10", "ERROR"})
        EXPECT_FALSE(accountChecks::isOpeningBalance(QString::fromLatin1(bad))) << bad;
}

TEST(AccountChecks, EveryFreeSlotBeforeAUsedOneIsAGap)
{
    EXPECT_TRUE(accountChecks::gapsBeforeUsedSlots(names({"A", "B"})).isEmpty());
    // There is one entry per run of free slots that a used slot closes, however long the run. Each
    // value equals the index of that closing slot: A,_,C,_,_,F gives 2 and 5, and nine free slots
    // before J give only 9.
    EXPECT_EQ(accountChecks::gapsBeforeUsedSlots(names({"", "B"})), QList<int>({1}));
    EXPECT_EQ(accountChecks::gapsBeforeUsedSlots(names({"A", "", "C", "", "", "F"})), QList<int>({2, 5}));
    EXPECT_EQ(accountChecks::gapsBeforeUsedSlots(names({"", "", "", "", "", "", "", "", "", "J"})),
              QList<int>({9}));
}

TEST(AccountChecks, DuplicateNamesAnywhere)
{
    EXPECT_FALSE(accountChecks::hasDuplicateNames(names({"A", "B", "C"})));
    EXPECT_FALSE(accountChecks::hasDuplicateNames(names({"A", "", "", "B"})))
        << "free slots are no duplicates";
    // A repeat is found across the whole span, here slots 0 and 9, and not only between
    // neighbouring slots.
    EXPECT_TRUE(accountChecks::hasDuplicateNames(names({"A", "B", "", "", "", "", "", "", "", "A"})));
}

} // namespace
} // namespace talvane
