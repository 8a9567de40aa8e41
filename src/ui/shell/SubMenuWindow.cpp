/*
 * Lays out a sub-menu: a centred title, then screen buttons stacked in the order they are added,
 * each followed by spacing, then a grey return button between two stretches that hides the window.
 * The base constructor places the title and a stretch, and subclasses then add their buttons in
 * their own constructors. Activation changes call the activated hook. beforeOpening moves the
 * focus to the status bar unless the screen was named with keepFocusFor.
 */
#include "ui/shell/SubMenuWindow.h"

#include "ui/widgets/ColourButton.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace talvane {

namespace {
const QColor ButtonColour(255, 230, 160);
}

SubMenuWindow::SubMenuWindow(const QString &title, int helpTopic, Prompts &prompts, Help &help,
                             ScreenOpener &opener, QWidget *parent)
    : MenuWindow(BandScheme::SubMenu, title, helpTopic, prompts, help, opener, parent)
{
    setToolTip(QStringLiteral("Aide: F1"));

    QLabel *heading = screenHeading(this, QStringLiteral("LabTitre"), title, 28);
    heading->setAlignment(Qt::AlignCenter);
    contentLayout()->addWidget(heading);
    contentLayout()->addStretch(1);
}

QPushButton *SubMenuWindow::addScreenButton(const QString &name, const QString &caption, const QString &hint,
                                            Screen screen)
{
    auto *button = new ColourButton(caption, ButtonColour, this);
    button->setMinimumSize(560, 56);
    QFont font = button->font();
    font.setPointSize(13);
    button->setFont(font);
    addMenuButton(button, name, hint, screen);
    contentLayout()->addWidget(button, 0, Qt::AlignHCenter);
    contentLayout()->addSpacing(18);
    return button;
}

QPushButton *SubMenuWindow::addReturnButton(const QString &hint)
{
    contentLayout()->addStretch(1);
    auto *button = new ColourButton(QStringLiteral("Retour au Menu Principal"), QColor(200, 200, 200), this);
    button->setObjectName(QStringLiteral("BtRetour"));
    button->setMinimumSize(320, 44);
    if (!hint.isEmpty())
        hintLine().addHint(button, hint);
    connect(button, &QPushButton::clicked, this, &QWidget::hide);
    contentLayout()->addWidget(button, 0, Qt::AlignHCenter);
    contentLayout()->addStretch(1);
    return button;
}

void SubMenuWindow::changeEvent(QEvent *event)
{
    MenuWindow::changeEvent(event);
    // ActivationChange arrives both when the window gains activation and when it loses it; the
    // isActiveWindow test calls activated only when it gains it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

void SubMenuWindow::beforeOpening(Screen screen)
{
    // A screen named by keepFocusFor opens with the focus left where it is; an empty m_keepFocus
    // never equals a screen, so then every screen moves the focus.
    if (screen == m_keepFocus)
        return;
    activateWindow();
    statusBar()->setFocus(Qt::OtherFocusReason);
}

} // namespace talvane
