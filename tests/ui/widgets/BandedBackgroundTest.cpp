/*
 * Checks the colour formula and the band painting behind the banded screens. bandColour gives each
 * band one channel that starts at its scheme's value and drops by 3 per band. paintBands splits an
 * area into horizontal bands, and the tests only read back pixels and compare them with
 * bandColour. BandedWindow is expected to paint those bands over its full height.
 */
#include "ui/widgets/BandedBackground.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

using namespace talvane;

namespace {

// One row of the colour table: the scheme, a band index and the exact QColor that bandColour must
// return for it.
struct ColourCase
{
    const char *name;
    BandScheme scheme;
    int band;
    QColor expected;
};

// Prints just the row name, so a failing case shows up as "MainLast" rather than as a dump of raw
// bytes.
void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.name;
}

class BandColourTest : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(BandColourTest, FallsByThreePerBand)
{
    const ColourCase &c = GetParam();
    EXPECT_EQ(bandColour(c.scheme, c.band), c.expected);
}

// Worked values: MainMenu red 255 − 3·63 = 66, SubMenu blue 255 − 3·10 = 225, Blue 255 − 3·85 = 0.
INSTANTIATE_TEST_SUITE_P(
    Bands, BandColourTest,
    ::testing::Values(ColourCase{"MainFirst", BandScheme::MainMenu, 0, QColor(255, 128, 0)},
                      ColourCase{"MainSecond", BandScheme::MainMenu, 1, QColor(252, 128, 0)},
                      ColourCase{"MainLast", BandScheme::MainMenu, 63, QColor(66, 128, 0)},
                      ColourCase{"SubFirst", BandScheme::SubMenu, 0, QColor(200, 50, 255)},
                      ColourCase{"SubTenth", BandScheme::SubMenu, 10, QColor(200, 50, 225)},
                      ColourCase{"BlueFirst", BandScheme::Blue, 0, QColor(0, 0, 255)},
                      ColourCase{"BlueReachesZero", BandScheme::Blue, 85, QColor(0, 0, 0)},
                      // Past zero the intensity wraps round modulo 256 instead of going negative.
                      ColourCase{"BlueWraps", BandScheme::Blue, 86, QColor(0, 0, 253)}),
    [](const auto &row) { return std::string(row.param.name); });

// The height of the painted image, one pixel row y in it, and the band index that row must fall
// in.
struct PaintCase
{
    const char *name;
    int height;
    int y;
    int band;
};

void PrintTo(const PaintCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaintBandsTest : public ::testing::TestWithParam<PaintCase>
{
};

// Both the first and the last column are read, so a band must span the full 640-pixel width.
TEST_P(PaintBandsTest, RowHasItsBandColourAcrossTheWidth)
{
    const PaintCase &c = GetParam();
    QImage image(640, c.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBands(painter, image.rect(), BandScheme::MainMenu);
    painter.end();

    const QColor expected = bandColour(BandScheme::MainMenu, c.band);
    EXPECT_EQ(image.pixelColor(0, c.y), expected);
    EXPECT_EQ(image.pixelColor(639, c.y), expected);
}

// Band height is height / 64 + 1 in integer division, and the band is y divided by that height.
// For example 240 / 8 = 30 and 999 / 16 = 62.
INSTANTIATE_TEST_SUITE_P(Bands, PaintBandsTest,
                         ::testing::Values(
                             // 480 / 64 + 1 = 8 pixels per band.
                             PaintCase{"Top", 480, 0, 0}, PaintCase{"EndOfFirstBand", 480, 7, 0},
                             PaintCase{"SecondBand", 480, 8, 1}, PaintCase{"Middle", 480, 240, 30},
                             PaintCase{"Bottom", 480, 479, 59},
                             // 100 / 64 + 1 = 2.
                             PaintCase{"Short", 100, 99, 49},
                             // Under 64 pixels every band is one pixel high.
                             PaintCase{"Tiny", 63, 62, 62},
                             // 1000 / 64 + 1 = 16; the last band is cut by the bottom edge.
                             PaintCase{"TallLastBandCut", 1000, 999, 62},
                             PaintCase{"TallBoundary", 1000, 16, 1}),
                         [](const auto &row) { return std::string(row.param.name); });

// Bands start at the top of the given rectangle rather than of the device. Row 108 is 8 rows into
// an 8-pixel band height, which makes it band 1. The white rows at 99 and 580 show nothing is
// drawn outside the rectangle.
TEST(PaintBands, StaysInsideItsArea)
{
    QImage image(640, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBands(painter, QRect(0, 100, 640, 480), BandScheme::Blue);
    painter.end();

    EXPECT_EQ(image.pixelColor(10, 99), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 100), bandColour(BandScheme::Blue, 0));
    EXPECT_EQ(image.pixelColor(10, 108), bandColour(BandScheme::Blue, 1));
    EXPECT_EQ(image.pixelColor(10, 579), bandColour(BandScheme::Blue, 59));
    EXPECT_EQ(image.pixelColor(10, 580), QColor(Qt::white));
}

// The window is grabbed rather than shown, and 480 rows give the same 8-pixel bands as the paint
// test.
TEST(BandedWindow, PaintsBandsOverItsWholeHeight)
{
    BandedWindow window(BandScheme::SubMenu);
    window.resize(640, 480);
    const QImage image = window.grab().toImage();

    EXPECT_EQ(image.pixelColor(320, 7), bandColour(BandScheme::SubMenu, 0));
    EXPECT_EQ(image.pixelColor(320, 8), bandColour(BandScheme::SubMenu, 1));
    EXPECT_EQ(image.pixelColor(320, 479), bandColour(BandScheme::SubMenu, 59));
}

} // namespace
