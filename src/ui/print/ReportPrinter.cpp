#include "ui/print/ReportPrinter.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

namespace talvane {

namespace {

// The print frame: the hourglass and the disabled button, put back on every way out. The hourglass is set
// here, not by the widgets' BusyCursor: the print canvas does not link the widgets.
class PrintFrame
{
public:
    explicit PrintFrame(QAbstractButton *button) : m_button(button)
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        if (m_button)
            m_button->setEnabled(false);
    }
    ~PrintFrame()
    {
        QGuiApplication::restoreOverrideCursor();
        if (m_button)
            m_button->setEnabled(true);
    }
    PrintFrame(const PrintFrame &) = delete;
    PrintFrame &operator=(const PrintFrame &) = delete;

private:
    QPointer<QAbstractButton> m_button;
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

ReportPrinter::ReportPrinter(ErrorBox error, ReportOutput &output)
    : m_error(std::move(error)), m_output(output)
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
    m_error(shell::applicationTitle(), QString::fromUtf8(FailureText) + QStringLiteral("\n\n") + failure);
    return false;
}

} // namespace talvane
