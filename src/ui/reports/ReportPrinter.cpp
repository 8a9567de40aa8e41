#include "ui/reports/ReportPrinter.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/Prompts.h"
#include "ui/widgets/BusyCursor.h"

#include <QAbstractButton>
#include <QWidget>
#include <optional>

namespace talvane {

namespace {

// The print frame: put back on every way out.
class PrintFrame
{
public:
    PrintFrame(QAbstractButton *button, QWidget *notice) : m_button(button), m_notice(notice)
    {
        m_busy.emplace();
        if (m_button)
            m_button->setEnabled(false);
        if (m_notice) {
            m_notice->show();
            m_notice->raise();
            m_notice->repaint();
        }
    }
    ~PrintFrame()
    {
        if (m_notice)
            m_notice->hide();
        m_busy.reset();
        if (m_button)
            m_button->setEnabled(true);
    }
    PrintFrame(const PrintFrame &) = delete;
    PrintFrame &operator=(const PrintFrame &) = delete;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_notice;
    std::optional<BusyCursor> m_busy;
};

} // namespace

ReportPrinter::ReportPrinter(Prompts &prompts, ReportOutput &output) : m_prompts(prompts), m_output(output)
{
}

bool ReportPrinter::print(QAbstractButton *printButton, const QString &jobTitle,
                          const ReportOutput::Drawing &draw)
{
    QString failure;
    {
        PrintFrame frame(printButton, m_notice);
        try {
            m_output.show(jobTitle, draw);
            return true;
        } catch (const UserError &error) {
            failure = error.message();
        } catch (const std::exception &error) {
            failure = QString::fromLocal8Bit(error.what());
        }
    }
    // Told once the frame is put back, so that the screen behind the box is usable again.
    m_prompts.error(shell::applicationTitle(),
                    QString::fromUtf8(FailureText) + QStringLiteral("\n\n") + failure);
    return false;
}

} // namespace talvane
