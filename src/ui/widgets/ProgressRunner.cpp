#include "ui/widgets/ProgressRunner.h"

#include "core/ShellTexts.h"
#include "ui/widgets/BusyCursor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <thread>

namespace talvane {

namespace {

std::unique_ptr<QProgressDialog> progressDialog(QWidget *parent, const QString &label)
{
    auto dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Annuler"), 0, 0, parent);
    dialog->setObjectName(QStringLiteral("Progression"));
    dialog->setWindowTitle(shell::applicationTitle());
    dialog->setAccessibleName(QStringLiteral("Progression du traitement"));
    // Nothing else may reach the files while the work runs.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    return dialog;
}

// The bar counts in int: very large totals are shown in thousandths.
void showProgress(QProgressDialog &dialog, qint64 done, qint64 total)
{
    const bool scaled = total > std::numeric_limits<int>::max();
    const int maximum = scaled ? 1000 : int(std::max<qint64>(total, 0));
    const int value = scaled ? int(done * 1000 / total) : int(std::clamp<qint64>(done, 0, qint64(maximum)));
    if (dialog.maximum() != maximum)
        dialog.setMaximum(maximum);
    dialog.setValue(value);
}

} // namespace

void waitForWorker(const std::function<void()> &work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: runs in this thread's loop, even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool runOnWorkerWithProgress(QWidget *parent, const QString &label, const ProgressWork &work)
{
    const std::unique_ptr<QProgressDialog> dialog = progressDialog(parent, label);
    std::atomic<bool> stopped{false};
    QObject::connect(dialog.get(), &QProgressDialog::canceled, dialog.get(), [&stopped] { stopped = true; });
    QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), [&stopped] { stopped = true; });
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    QTimer refresh;
    refresh.setInterval(50);
    QObject::connect(&refresh, &QTimer::timeout, dialog.get(), [&] {
        if (!stopped)
            showProgress(*dialog, done, total);
    });

    BusyCursor busy;
    dialog->show();
    refresh.start();
    bool result = false;
    waitForWorker([&] {
        result = work([&](qint64 workDone, qint64 workTotal) {
            done = workDone;
            total = workTotal;
            return !stopped.load();
        });
    });
    refresh.stop();
    return result;
}

bool runWithProgress(QWidget *parent, const QString &label, const ProgressWork &work)
{
    const std::unique_ptr<QProgressDialog> owned = progressDialog(parent, label);
    QProgressDialog &dialog = *owned;

    // The button, the close box and Escape all stop the work; so does any other end of the dialog.
    bool stopped = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&stopped] { stopped = true; });
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&stopped] { stopped = true; });

    BusyCursor busy;
    dialog.show();
    QCoreApplication::processEvents();

    const ProgressFunction progress = [&](qint64 done, qint64 total) {
        if (!stopped)
            showProgress(dialog, done, total);
        QCoreApplication::processEvents();
        return !stopped && !dialog.wasCanceled();
    };
    return work(progress);
}

} // namespace talvane
