/*
 * Shows the session's prompts as Qt message boxes, each modal over whichever window is active when
 * it is asked.
 */
#include "ui/widgets/MessageBoxPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace talvane {

namespace {
QWidget *owner()
{
    // May be null when no window of the program is active; the box then has no owner.
    return QApplication::activeWindow();
}
} // namespace

void MessageBoxPrompts::warning(const QString &caption, const QString &text)
{
    QMessageBox::warning(owner(), caption, text);
}

void MessageBoxPrompts::information(const QString &caption, const QString &text)
{
    QMessageBox::information(owner(), caption, text);
}

void MessageBoxPrompts::error(const QString &caption, const QString &text)
{
    QMessageBox::critical(owner(), caption, text);
}

bool MessageBoxPrompts::confirm(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner());
    // Cancel is the default, so pressing Enter without choosing declines.
    box.setDefaultButton(QMessageBox::Cancel);
    // Named here too, so that the answer reads in French even without Qt's translations.
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    // Only an explicit OK confirms; Cancel, Escape or closing the box all give false.
    return box.exec() == QMessageBox::Ok;
}

} // namespace talvane
