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
    explicit PrintFrame(QAbstractButton *button) : m_button(button)
    {
        m_busy.emplace();
        if (m_button)
            m_button->setEnabled(false);
    }
    ~PrintFrame()
    {
        m_busy.reset();
        if (m_button)
            m_button->setEnabled(true);
    }
    PrintFrame(const PrintFrame &) = delete;
    PrintFrame &operator=(const PrintFrame &) = delete;

private:
    QPointer<QAbstractButton> m_button;
    std::optional<BusyCursor> m_busy;
};

// The printing notice, shown and painted while one drawing goes to a printer or a file.
class NoticeShown
{
public:
    explicit NoticeShown(QWidget *notice) : m_notice(notice)
    {
        if (m_notice) {
            m_notice->show();
            m_notice->raise();
            m_notice->repaint();
        }
    }
    ~NoticeShown()
    {
        if (m_notice)
            m_notice->hide();
    }
    NoticeShown(const NoticeShown &) = delete;
    NoticeShown &operator=(const NoticeShown &) = delete;

private:
    QPointer<QWidget> m_notice;
};

} // namespace

ReportPrinter::ReportPrinter(Prompts &prompts, ReportOutput &output) : m_prompts(prompts), m_output(output)
{
}

bool ReportPrinter::print(QAbstractButton *printButton, const QString &jobTitle, const Pages &draw)
{
    QString failure;
    {
        PrintFrame frame(printButton);
        try {
            m_output.show(jobTitle, [this, &draw](PrintCanvas &canvas, PageDestination destination) {
                const NoticeShown shown(destination == PageDestination::Device ? m_notice.data() : nullptr);
                draw(canvas);
            });
            return true;
        } catch (const PrintCancelled &) {
            return false;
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
