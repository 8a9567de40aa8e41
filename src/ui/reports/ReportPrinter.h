#pragma once

#include "ui/print/ReportOutput.h"

#include <QPointer>

class QAbstractButton;
class QWidget;

namespace talvane {

class Prompts;

// How every report is printed: the hourglass, the screen's "Impression" disabled and the printing notice
// shown and painted before the pages are drawn; all three put back afterwards, whatever happened. A
// failure abandons the job and tells the user "Problème au cours de l'impression !" with its cause; a
// preview or a print dialog cancelled by the user is not one.
class ReportPrinter
{
public:
    static constexpr auto FailureText = "Problème au cours de l'impression !";

    ReportPrinter(Prompts &prompts, ReportOutput &output);

    // The "Impression" window, shown while a report is printed; none until it is given.
    void setNotice(QWidget *notice) { m_notice = notice; }

    // Returns false when the report failed (the user has been told).
    bool print(QAbstractButton *printButton, const QString &jobTitle, const ReportOutput::Drawing &draw);

private:
    Prompts &m_prompts;
    ReportOutput &m_output;
    QPointer<QWidget> m_notice;
};

} // namespace talvane
