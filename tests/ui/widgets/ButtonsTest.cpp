/*
 * Checks the look and behaviour of the two custom push buttons. The look is judged from pixels
 * grabbed off the widget: the face colour, the raised or sunken border, and the direction of the
 * gradient. One parameterised suite builds each kind of button through a factory and checks the
 * accessible name, the role and the visible keyboard focus for both. captionColour picks black,
 * white or grey text from the face colour and the enabled state.
 */
#include "ui/widgets/ButtonPainting.h"
#include "ui/widgets/ColourButton.h"
#include "ui/widgets/GradientButton.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace talvane;

namespace {

// Renders the widget off-screen into an image without showing it.
QImage look(QWidget &widget)
{
    return widget.grab().toImage();
}

// Sum of the three channels, from 0 to 765, used only to compare lighter against darker.
int brightness(QColor colour)
{
    return colour.red() + colour.green() + colour.blue();
}

TEST(ColourButton, FaceHasItsColour)
{
    ColourButton button(QStringLiteral("Quitter"), QColor(0, 128, 0));
    button.resize(200, 60);
    // Pixel (3,30) sits inside the face, away from the border drawn on the edge.
    EXPECT_EQ(look(button).pixelColor(3, 30), QColor(0, 128, 0));

    button.setColour(QColor(200, 50, 100));
    EXPECT_EQ(look(button).pixelColor(3, 30), QColor(200, 50, 100));
}

TEST(ColourButton, BorderIsRaisedAndSinksWhenPressed)
{
    const QColor face(128, 128, 128);
    ColourButton button(QStringLiteral("Quitter"), face);
    button.resize(200, 60);

    // Top-left corner pixel: brighter than the face while raised and darker once pressed, as in a
    // 3D bevel.
    EXPECT_GT(brightness(look(button).pixelColor(0, 0)), brightness(face));
    button.setDown(true);
    EXPECT_LT(brightness(look(button).pixelColor(0, 0)), brightness(face));
}

TEST(GradientButton, GoesFromTopColourToBottomColour)
{
    const QColor top(255, 255, 160);
    const QColor bottom(200, 120, 0);
    GradientButton button(QStringLiteral("A propos"), top, bottom);
    button.resize(120, 100);

    QImage image = look(button);
    const QColor nearTop = image.pixelColor(3, 3);
    const QColor nearBottom = image.pixelColor(3, 96);
    // Only blue is compared, because it differs most between the two ends (160 vs 0). The 20
    // tolerance allows for a pixel 3 rows in not being exactly the end colour.
    EXPECT_NEAR(nearTop.blue(), top.blue(), 20);
    EXPECT_NEAR(nearBottom.blue(), bottom.blue(), 20);

    // Pressed, the gradient turns over.
    button.setDown(true);
    image = look(button);
    EXPECT_NEAR(image.pixelColor(3, 3).blue(), bottom.blue(), 20);
    EXPECT_NEAR(image.pixelColor(3, 96).blue(), top.blue(), 20);
}

// Both kinds of button behave alike for the keyboard and the accessibility tools.
using ButtonFactory = std::function<std::unique_ptr<QPushButton>(const QString &)>;

class ButtonKindsTest : public ::testing::TestWithParam<ButtonFactory>
{
};

TEST_P(ButtonKindsTest, AccessibleNameIsTheCaption)
{
    // The "&" marks a mnemonic, so the accessible name must leave it out.
    const auto button = GetParam()(QStringLiteral("&Quitter"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Quitter"));
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

TEST_P(ButtonKindsTest, KeyboardFocusIsVisible)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    // The layout takes ownership through the window, so the unique_ptr is released to avoid
    // deleting the button twice.
    std::unique_ptr<QPushButton> owned = GetParam()(QStringLiteral("Sauvegarde"));
    QPushButton *button = owned.release();
    layout->addWidget(button);
    button->setMinimumSize(200, 60);
    window.show();
    // Keyboard focus only takes effect in an active window, so the test waits for activation
    // before setting focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    button->clearFocus();
    const QImage withoutFocus = look(*button);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    // Any pixel difference counts here, since the test only requires the focused look to differ
    // from the unfocused one.
    EXPECT_NE(look(*button), withoutFocus);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonKindsTest,
                         ::testing::Values(
                             [](const QString &caption) -> std::unique_ptr<QPushButton> {
                                 return std::make_unique<ColourButton>(caption, QColor(0, 128, 128));
                             },
                             [](const QString &caption) -> std::unique_ptr<QPushButton> {
                                 return std::make_unique<GradientButton>(caption);
                             }),
                         [](const auto &row) {
                             // Names the two factory rows by index, 0 for ColourButton and 1 for
                             // GradientButton.
                             return std::string(row.index == 0 ? "ColourButton" : "GradientButton");
                         });

struct CaptionCase
{
    const char *name;
    QColor face;
    bool enabled;
    QColor expected;
};

void PrintTo(const CaptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptionColourTest : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(CaptionColourTest, StaysReadableOnTheFace)
{
    const CaptionCase &c = GetParam();
    ColourButton button(QStringLiteral("Retour"), c.face);
    button.setEnabled(c.enabled);
    EXPECT_EQ(captionColour(button, c.face), c.expected);
}

// A light face gets black text and a dark face gets white. A disabled button gets mid-grey
// whatever its face.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CaptionColourTest,
    ::testing::Values(CaptionCase{"LightFace", QColor(255, 255, 0), true, QColor(Qt::black)},
                      CaptionCase{"DarkFace", QColor(0, 0, 128), true, QColor(Qt::white)},
                      CaptionCase{"Disabled", QColor(0, 0, 128), false, QColor(128, 128, 128)}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
