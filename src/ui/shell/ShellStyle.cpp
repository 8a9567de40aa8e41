/*
 * Sets the program-wide look: a proxy style that changes two style hints and passes every other
 * hint to the wrapped platform style, and a process-wide set-up of locale, hint colours, style and
 * Enter handling.
 */
#include "ui/shell/ShellStyle.h"

#include "ui/widgets/EnterPressesButtons.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QToolTip>

namespace talvane {

int ShellStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 200;
    case SH_LineEdit_PasswordCharacter:
        return '*';
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void ShellStyle::applyToApplication()
{
    QLocale::setDefault(QLocale::c());

    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);

    // The check stops a second call from replacing a ShellStyle that is already installed.
    if (!qobject_cast<ShellStyle *>(QApplication::style()))
        QApplication::setStyle(new ShellStyle); // the application takes ownership
    EnterPressesButtons::install();
}

} // namespace talvane
