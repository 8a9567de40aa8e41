#pragma once

#include "ui/print/ReportOutput.h"

#include <QPointer>
#include <functional>

class QAbstractButton;
class QWidget;

namespace talvane {

// How every report is printed: the hourglass and the screen's "Impression" disabled until the user is done
// with the report; the printing notice shown and painted only while the pages go to a printer or a file
// (never behind the preview); all put back afterwards, whatever happened. A failure abandons the job and
// tells the user "Problème au cours de l'impression !" with its cause; a preview or a print dialog
// cancelled by the user is not one, nor is a drawing stopped by the user (PrintCancelled).
class ReportPrinter
{
public:
    static constexpr auto FailureText = "Problème au cours de l'impression !";

    // How a failure is told: the program's Prompts::error, a session seam that this floor does not see.
    using ErrorBox = std::function<void(const QString &caption, const QString &text)>;

    ReportPrinter(ErrorBox error, ReportOutput &output);

    // The "Impression" window, shown while a report is printed; none until it is given.
    void setNotice(QWidget *notice) { m_notice = notice; }

    using Pages = std::function<void(PrintCanvas &)>;

    // Returns false when the report failed (the user has been told) or was stopped by the user.
    bool print(QAbstractButton *printButton, const QString &jobTitle, const Pages &draw);

private:
    ErrorBox m_error;
    ReportOutput &m_output;
    QPointer<QWidget> m_notice;
};

} // namespace talvane
