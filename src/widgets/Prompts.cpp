/*
 * Shows warnings, information, errors and Ok/Cancel questions as Qt's standard modal message
 * boxes, each parented to the window active at the call, which may be none. confirm starts on
 * Cancel and returns true only when Ok is the button pressed.
 */
#include "widgets/Prompts.h"

#include <QApplication>
#include <QMessageBox>

namespace talvane {

namespace {
QWidget *owner()
{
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
    return QMessageBox::question(owner(), caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace talvane
