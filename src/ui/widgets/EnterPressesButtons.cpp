#include "ui/widgets/EnterPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace talvane {

void EnterPressesButtons::install()
{
    if (!qApp || qApp->findChild<EnterPressesButtons *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new EnterPressesButtons(qApp));
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter comes with the keypad modifier; Ctrl+Enter and the like are other commands.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!enter || !button || !button->isEnabled())
        return false;
    // Holding the key down presses the button once.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace talvane
