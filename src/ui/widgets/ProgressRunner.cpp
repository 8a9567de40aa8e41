/*
 * Runs long work under a progress window, either on the calling thread with runWithProgress or on
 * a worker with runOnWorker. setUp gives both windows the same name, title and modality, and
 * showProgress maps 64-bit counts onto the dialog's int bar. On a worker, the window stays until
 * the worker reports finished; on the calling thread, the work's own calls to the progress
 * function keep the window answering.
 */
#include "ui/widgets/ProgressRunner.h"

#include "core/ShellTexts.h"
#include "ui/widgets/BackgroundWork.h"
#include "ui/widgets/BusyCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <limits>

namespace talvane {

namespace {

void setUp(QProgressDialog &dialog)
{
    dialog.setObjectName(QStringLiteral("Progression"));
    dialog.setWindowTitle(shell::applicationTitle());
    dialog.setAccessibleName(QStringLiteral("Progression du traitement"));
    // Nothing else may reach the book while the work runs.
    dialog.setWindowModality(Qt::ApplicationModal);
    // No delay and no automatic reset or close: the window shows at once and stays until it is
    // destroyed or hidden, even when done reaches total.
    dialog.setMinimumDuration(0);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
}

// The bar counts in int: very large totals are shown in thousandths.
void showProgress(QProgressDialog &dialog, qint64 done, qint64 total)
{
    // Example: with a total of 5,000,000,000, maximum becomes 1000 and done = 2,500,000,000 gives
    // 500. Below that limit the bar counts directly, a negative total gives 0, and done is clamped
    // into [0, maximum].
    const bool scaled = total > std::numeric_limits<int>::max();
    const int maximum = scaled ? 1000 : int(std::max<qint64>(total, 0));
    const int value = scaled ? int(done * 1000 / total) : int(std::clamp<qint64>(done, 0, qint64(maximum)));
    // The maximum is set only when it changes.
    if (dialog.maximum() != maximum)
        dialog.setMaximum(maximum);
    dialog.setValue(value);
}

// A progress window that a cancel does not close: it goes when the worker has stopped.
class WorkerProgressDialog : public QProgressDialog
{
public:
    WorkerProgressDialog(const QString &label, QWidget *parent)
        : QProgressDialog(label, QStringLiteral("Annuler"), 0, 0, parent)
    {
        // Qt's own answer to the cancel hides the window at once.
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    }

    // Escape calls reject(); here it only asks for the stop, so the window does not close before
    // the worker ends.
    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The close box is refused the same way, and turned into a cancel request.
        event->ignore();
        emit canceled();
    }
};

} // namespace

bool runWithProgress(QWidget *parent, const QString &label, const ProgressWork &work)
{
    QProgressDialog dialog(label, QStringLiteral("Annuler"), 0, 0, parent);
    setUp(dialog);

    // The button, the close box and Escape all stop the work; so does any other end of the dialog.
    bool stopped = false;
    // Both signals only raise the flag; the work learns of it at its next progress call.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&stopped] { stopped = true; });
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&stopped] { stopped = true; });

    BusyCursor busy;
    dialog.show();
    // Lets the window paint before the work takes the thread.
    QCoreApplication::processEvents();

    const ProgressFunction progress = [&](qint64 done, qint64 total) {
        // Once stopped, the bar is no longer moved.
        if (!stopped)
            showProgress(dialog, done, total);
        // The events run on every call, even after a stop, so the window keeps repainting while
        // the work undoes what it did.
        QCoreApplication::processEvents();
        return !stopped && !dialog.wasCanceled();
    };
    return work(progress);
}

bool runOnWorker(QWidget *parent, const QString &label, const ProgressWork &work)
{
    WorkerProgressDialog dialog(label, parent);
    setUp(dialog);
    BackgroundWork background(work);
    QEventLoop loop;
    QObject::connect(&background, &BackgroundWork::progressed, &dialog,
                     [&dialog, &background](qint64 done, qint64 total) {
                         if (!background.cancelRequested())
                             showProgress(dialog, done, total);
                     });
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&dialog, &background] {
        // A second cancel while the worker is already stopping does nothing.
        if (background.cancelRequested())
            return;
        background.cancel();
        dialog.setLabelText(QStringLiteral("Annulation en cours..."));
        if (QPushButton *button = dialog.findChild<QPushButton *>())
            button->setEnabled(false);
    });
    // Connected before start() so that a worker finishing at once cannot end before the loop is
    // told to quit.
    QObject::connect(&background, &BackgroundWork::finished, &loop, &QEventLoop::quit);
    dialog.show();
    background.start();
    loop.exec();
    // Hidden before result() so that an exception it throws again leaves no window on screen.
    dialog.hide();
    return background.result();
}

void waitForWorker(const std::function<void()> &work)
{
    // The void work is wrapped as progress work that ignores its progress function and always
    // answers true.
    BackgroundWork background([&work](const ProgressFunction &) {
        work();
        return true;
    });
    QEventLoop loop;
    QObject::connect(&background, &BackgroundWork::finished, &loop, &QEventLoop::quit);
    background.start();
    loop.exec();
    // Called only for its exception: the work's answer is always true and is dropped.
    background.result();
}

} // namespace talvane
