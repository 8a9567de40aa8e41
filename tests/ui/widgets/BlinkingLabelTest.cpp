/*
 * Checks the text colour of a label that can blink between red and navy on a timer. The colour is
 * read in two ways: currentColour() and the palette's WindowText role, which must agree. When
 * blinking stops, the label must go back to its base colour and keep it.
 */
#include "ui/widgets/BlinkingLabel.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);

QColor textColour(const BlinkingLabel &label)
{
    return label.palette().color(QPalette::WindowText);
}

// With no calls made, the label is not blinking, its interval is 300 ms and navy serves as its
// base colour.
TEST(BlinkingLabel, StartsStillOnItsBaseColourEvery300ms)
{
    BlinkingLabel label(QStringLiteral("Solde du Compte:"));
    EXPECT_FALSE(label.isBlinking());
    EXPECT_EQ(label.interval(), 300);
    EXPECT_EQ(label.currentColour(), Navy);
    EXPECT_EQ(textColour(label), Navy);
}

TEST(BlinkingLabel, AlternatesRedAndNavyThenStopsOnItsBaseColour)
{
    BlinkingLabel label(QStringLiteral("Solde actuel: -50.00"));
    label.setBaseColour(Qt::black);
    label.setInterval(40); // the same timer as at 300 ms, only quicker for the test

    // Turning blinking on shows red at once, without waiting for the first timer tick.
    label.setBlinking(true);
    EXPECT_TRUE(label.isBlinking());
    EXPECT_EQ(label.currentColour(), Red);
    EXPECT_EQ(textColour(label), Red);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.currentColour() == Navy; }, 2000));
    EXPECT_EQ(textColour(label), Navy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.currentColour() == Red; }, 2000));

    label.setBlinking(false);
    EXPECT_FALSE(label.isBlinking());
    EXPECT_EQ(label.currentColour(), QColor(Qt::black));
    // Waiting several 40 ms intervals proves that no timer tick is still changing the colour after
    // blinking stops.
    QTest::qWait(150);
    EXPECT_EQ(label.currentColour(), QColor(Qt::black));
    EXPECT_EQ(textColour(label), QColor(Qt::black));
}

TEST(BlinkingLabel, TurningOnTwiceKeepsTheRhythm)
{
    BlinkingLabel label;
    label.setInterval(40);
    label.setBlinking(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.currentColour() == Navy; }, 2000));
    // A second call while blinking must not jump back to the first colour.
    label.setBlinking(true);
    EXPECT_EQ(label.currentColour(), Navy);
}

} // namespace
