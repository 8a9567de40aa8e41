// What a screen reader finds in every window of the program. Qt 6.4 does not publish objectName on the
// accessibility bus: a control is found by its accessible name, or not at all.
#include "app/Program.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TPrincipale.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace talvane {
namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 %2 in %3")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
             widget->window()->objectName());
}

// Boxes, lists and grids show no caption of their own: a label or an accessible name must say what they
// hold.
bool showsNoCaption(QWidget *widget)
{
    return qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QLineEdit *>(widget) ||
           qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
           qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
}

class AccessibilityTest : public ::testing::Test
{
protected:
    ProgramFixture f;
    Program &program = f.build();
};

TEST_F(AccessibilityTest, StatusLineNamedLigneDAideInsteadOfItsMessage)
{
    int statusLines = 0;
    for (QWidget *window : program.windows()) {
        const QList<QStatusBar *> bars = window->findChildren<QStatusBar *>();
        for (QStatusBar *bar : bars) {
            ++statusLines;
            ASSERT_FALSE(bar->currentMessage().isEmpty()) << describe(bar).toStdString();
            EXPECT_EQ(accessibleName(bar), bar->currentMessage()) << describe(bar).toStdString();

            // Whoever changes the line, the screen reader hears the new text.
            bar->showMessage(QStringLiteral("Saisie des Opérations, Consultation des Relevés."));
            EXPECT_EQ(accessibleName(bar), QStringLiteral("Saisie des Opérations, Consultation des Relevés."))
                << describe(bar).toStdString();
        }
    }
    EXPECT_GT(statusLines, 0);
}

TEST_F(AccessibilityTest, StatusLineNamedLigneDAideWhileAHintShows)
{
    MenuWindow &menu = program.mainWindow();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(control<QPushButton>(menu, "BtQuitter"), &enter);
    EXPECT_EQ(accessibleName(menu.statusBar()), QStringLiteral("A bientôt..."));
}

// A figure that a caption names is read with its caption and its current value: neither the bare
// number nor a fixed name that hides it.
TEST(CaptionedFiguresTest, FigureReadWithoutItsCaption)
{
    ProgramFixture f;
    ASSERT_TRUE(f.startWithDefaultPassword());
    const struct
    {
        Screen screen;
        const char *window;
        const char *figure;
        const char *read;
    } cases[] = {
        {Screen::PostDetail, "DetailPoste", "SoldePoste", "Montant cumulé : 0.00"},
        {Screen::Statistics, "Statis", "LbCumul", "Cumul du poste: 0.00"},
    };
    for (const auto &c : cases) {
        f.program().open(c.screen);
        QWidget *screen = nullptr;
        for (QWidget *window : f.program().windows()) {
            if (window->objectName() == QLatin1String(c.window))
                screen = window;
        }
        ASSERT_NE(screen, nullptr) << c.window;
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen)) << c.window;
        EXPECT_EQ(accessibleName(control<QLabel>(*screen, c.figure)), QString::fromUtf8(c.read)) << c.window;
        screen->hide();
    }
}

TEST_F(AccessibilityTest, UnnamedListsAndBoxes)
{
    int controls = 0;
    for (QWidget *window : program.windows()) {
        const QList<QWidget *> children = window->findChildren<QWidget *>();
        for (QWidget *child : children) {
            if (!showsNoCaption(child))
                continue;
            ++controls;
            EXPECT_FALSE(accessibleName(child).trimmed().isEmpty()) << describe(child).toStdString();
        }
    }
    EXPECT_GT(controls, 0);
}

TEST_F(AccessibilityTest, ButtonsAreNamedByTheirCaption)
{
    for (QWidget *window : program.windows()) {
        const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            const QString name = accessibleName(button);
            EXPECT_FALSE(name.trimmed().isEmpty()) << describe(button).toStdString();
            // A glyph or a sign says nothing aloud: such a button carries a name in words.
            if (!button->text().contains(QRegularExpression(QStringLiteral("\\w")))) {
                EXPECT_NE(name, button->text()) << describe(button).toStdString();
            }
        }
    }
}

} // namespace
} // namespace talvane
