#include "ui/shell/SubMenuWindow.h"

#include "ui/widgets/ColourButton.h"
#include "ui/widgets/HintLine.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace talvane {

namespace {
const QColor ButtonColour(255, 230, 160);
}

SubMenuWindow::SubMenuWindow(const QString &title, int helpTopic, Prompts &prompts, Help &help,
                             QWidget *parent)
    : MenuWindow(BandScheme::SubMenu, title, helpTopic, prompts, help, parent)
{
    setToolTip(QStringLiteral("Aide: F1"));

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("LabTitre"));
    heading->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Times New Roman"), 28, QFont::Bold);
    font.setStyleHint(QFont::Serif);
    font.setItalic(true);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    contentLayout()->addWidget(heading);
    contentLayout()->addStretch(1);
}

QPushButton *SubMenuWindow::addScreenButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new ColourButton(caption, ButtonColour, this);
    button->setMinimumSize(560, 56);
    QFont font = button->font();
    font.setPointSize(13);
    button->setFont(font);
    addMenuButton(button, name, hint);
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!(windowState() & Qt::WindowMaximized))
            setWindowState(windowState() | Qt::WindowMaximized);
        activated();
    }
}

void SubMenuWindow::beforeOpening(const QString &buttonName)
{
    if (buttonName == m_keepFocus)
        return;
    activateWindow();
    statusBar()->setFocus(Qt::OtherFocusReason);
}

} // namespace talvane
