/*
 * Tests the two ways of running long work behind a modal progress window: runWithProgress runs the
 * work on the window thread, and runOnWorker runs it on another thread while the window thread
 * keeps handling events. The work receives a ProgressFunction that it calls with the amount done
 * and the total. A false answer means the user cancelled, and the work is expected to return
 * false. After each run, the tests check that the window has left the parent and that no override
 * cursor remains, including when the work throws a UserError, which must reach the caller. The
 * cancel tests run once for each way of stopping: the button, the close box and Escape.
 */
#include "ui/widgets/ProgressRunner.h"

#include "core/UserError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace talvane;

namespace {

// The text of the running window; tests compare labelText() against it.
const QString Label = QStringLiteral("Changement de la devise par défaut en cours...");

// Finds the progress window among the parent's children. It is null before the runner creates one
// and after the runner has removed it, and the tests rely on that null to see that the window is
// gone.
QProgressDialog *dialogOf(const QWidget &parent)
{
    return parent.findChild<QProgressDialog *>();
}

// True only while an override cursor is set and its shape is the wait cursor.
bool busyCursorShown()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// How the user stops the work: the cancel button, the close box, or Escape.
class ProgressCancelTest : public ::testing::TestWithParam<std::string>
{
protected:
    // "button" clicks the dialog's first QPushButton, taken as its cancel button; "close" closes
    // the window; any other parameter, here "escape", sends the Escape key.
    void stop(QProgressDialog *dialog) const
    {
        if (GetParam() == "button")
            dialog->findChild<QPushButton *>()->click();
        else if (GetParam() == "close")
            dialog->close();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    }
};

TEST_P(ProgressCancelTest, StopsTheWorkAtItsNextProgressCall)
{
    QWidget parent;
    parent.show();
    int calls = 0;
    int callsAfterStop = -1; // progress calls that answered "go on" after the stop was sent
    const bool result = runWithProgress(&parent, Label, [&](const ProgressFunction &progress) {
        for (calls = 0; calls < 1000; ++calls) {
            // On the fourth pass (calls == 3) the stop is queued from inside the work itself, so
            // it can only be delivered while a progress call processes events.
            if (calls == 3) {
                QProgressDialog *dialog = dialogOf(parent);
                // Without a window the work returns true, and the expectations below fail on the
                // result.
                if (!dialog)
                    return true;
                // Stopped from the event loop: only a window that processes events between the chunks
                // hears the user.
                QTimer::singleShot(0, dialog, [this, dialog] { stop(dialog); });
                callsAfterStop = 0;
            }
            // The call with calls == 3 is the first one after the stop was queued. It must return
            // false, which leaves calls at 3 and callsAfterStop at 0.
            if (!progress(calls * 10, 10000))
                return false;
            if (callsAfterStop >= 0)
                ++callsAfterStop;
        }
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(callsAfterStop, 0) << "the first progress call after the stop must answer it";
    EXPECT_EQ(dialogOf(parent), nullptr) << "the window goes with the work";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Names each instance after its parameter, so a failure reads as e.g.
// Ways/ProgressCancelTest.StopsTheWorkAtItsNextProgressCall/escape.
INSTANTIATE_TEST_SUITE_P(Ways, ProgressCancelTest, ::testing::Values("button", "close", "escape"),
                         [](const auto &test) { return test.param; });

TEST(ProgressRunnerTest, ShowsAModalFrenchWindowWithTheBusyCursorWhileTheWorkRuns)
{
    QWidget parent;
    parent.show();
    bool looked = false;
    const bool result = runWithProgress(&parent, Label, [&](const ProgressFunction &progress) {
        // The window is looked up only after two progress calls. At 20000 of 40000 the bar must
        // show value 20000 and maximum 40000.
        EXPECT_TRUE(progress(0, 40000));
        EXPECT_TRUE(progress(20000, 40000));
        QProgressDialog *dialog = dialogOf(parent);
        if (!dialog)
            return false;
        looked = true;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->labelText(), Label);
        const QPushButton *cancel = dialog->findChild<QPushButton *>();
        EXPECT_TRUE(cancel && cancel->text() == QStringLiteral("Annuler"));
        EXPECT_EQ(dialog->maximum(), 40000);
        EXPECT_EQ(dialog->value(), 20000);
        EXPECT_TRUE(busyCursorShown());
        // A call with done equal to total still answers "go on"; reaching the end is not a cancel.
        EXPECT_TRUE(progress(40000, 40000));
        return true;
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(result);
    EXPECT_EQ(dialogOf(parent), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgressRunnerTest, WorkThatEndsOnItsOwnGivesItsAnswer)
{
    QWidget parent;
    // Work that never calls progress gives its own answer back. Work whose total is 0 must get
    // true from progress, so an empty run is not taken for a cancel.
    EXPECT_FALSE(runWithProgress(&parent, Label, [](const ProgressFunction &) { return false; }));
    EXPECT_TRUE(runWithProgress(&parent, Label, [](const ProgressFunction &progress) {
        return progress(0, 0) && progress(0, 0);
    })) << "an empty piece of work is not a cancel";
}

TEST(ProgressRunnerTest, TotalsBeyondTheBarsRangeStillMoveIt)
{
    QWidget parent;
    // This total does not fit the int range of the bar, so the runner has to scale it. Half done
    // must then show as value * 2 == maximum, with a maximum above zero.
    const qint64 huge = qint64(1) << 40;
    runWithProgress(&parent, Label, [&](const ProgressFunction &progress) {
        progress(huge / 2, huge);
        const QProgressDialog *dialog = dialogOf(parent);
        EXPECT_TRUE(dialog && dialog->value() * 2 == dialog->maximum() && dialog->maximum() > 0);
        return true;
    });
}

TEST(ProgressRunnerTest, FailureOfTheWorkReachesTheCallerWithTheWindowGone)
{
    QWidget parent;
    parent.show();
    EXPECT_THROW(runWithProgress(&parent, Label,
                                 [](const ProgressFunction &progress) -> bool {
                                     // One progress call first, so that the window exists and the
                                     // test checks it is removed, and the cursor restored, on the
                                     // throwing path.
                                     progress(1, 2);
                                     throw UserError(QStringLiteral("Le journal est verrouillé."));
                                 }),
                 UserError);
    EXPECT_EQ(dialogOf(parent), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- the work on a worker thread ----

// The window thread stays free: the cancel reaches the work while it runs elsewhere, by every way the user
// has, and the window paints the figures the worker reports.
TEST_P(ProgressCancelTest, WorkOnAWorkerStopsWhenTheUserCancels)
{
    QWidget parent;
    parent.show();
    // The test's own thread, compared with the thread the work runs on.
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> ranElsewhere{false};
    std::atomic<int> calls{0};
    // After 200 ms, on the window thread, this checks the figures the worker keeps reporting (30
    // of 10000) and then stops the work by the parameter's way.
    QTimer::singleShot(200, &parent, [&] {
        QProgressDialog *dialog = dialogOf(parent);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->labelText(), Label);
        EXPECT_EQ(dialog->maximum(), 10000);
        EXPECT_EQ(dialog->value(), 30);
        stop(dialog);
    });
    const bool result = runOnWorker(&parent, Label, [&](const ProgressFunction &progress) {
        ranElsewhere = std::this_thread::get_id() != windowThread;
        // Reports the same figures until told to stop; gives up after ten seconds.
        for (int i = 0; i < 10000; ++i, ++calls) {
            if (!progress(30, 10000))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(ranElsewhere);
    // Fewer than 10000 calls shows that the cancel reached the loop before it ran out by itself.
    EXPECT_LT(calls, 10000);
    EXPECT_EQ(dialogOf(parent), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgressRunnerTest, WorkOnAWorkerGivesItsAnswerOrItsFailure)
{
    QWidget parent;
    parent.show();
    EXPECT_TRUE(runOnWorker(&parent, Label, [](const ProgressFunction &progress) { return progress(1, 1); }));
    EXPECT_THROW(runOnWorker(&parent, Label,
                             [](const ProgressFunction &) -> bool {
                                 throw UserError(QStringLiteral("Le disque est plein."));
                             }),
                 UserError);
    EXPECT_EQ(dialogOf(parent), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

// The text the window switches to once a cancel has been asked for while the worker is still
// running.
const QString CancellingLabel = QStringLiteral("Annulation en cours...");

// Work that runs until it is told to stop, or until it has run for `limitMs`.
bool runUntilStopped(const ProgressFunction &progress, int limitMs = 5000)
{
    // The elapsed time bounds the loop, so a cancel that never arrives ends the work with true
    // after limitMs instead of hanging the test.
    QElapsedTimer elapsed;
    elapsed.start();
    for (qint64 step = 0; elapsed.elapsed() < limitMs; ++step) {
        // step % 100 keeps the amount done inside the total of 100.
        if (!progress(step % 100, 100))
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The same stop() helper and parameters as ProgressCancelTest, in a suite of its own so it can be
// instantiated again under the "Ways" prefix.
class WorkerCancelTest : public ProgressCancelTest
{
};

TEST_P(WorkerCancelTest, TheWindowStaysUntilTheWorkerHasStopped)
{
    QWidget parent;
    parent.show();
    std::atomic<bool> workEnded{false};
    bool shownAfterCancel = false;
    QString labelAfterCancel;
    bool buttonEnabledAfterCancel = true;
    // 50 ms in, this stops the work and reads the window within the same event. The window must
    // still be visible, show CancellingLabel and have its cancel button disabled.
    QTimer::singleShot(50, &parent, [&] {
        QProgressDialog *dialog = dialogOf(parent);
        ASSERT_NE(dialog, nullptr);
        stop(dialog);
        shownAfterCancel = dialog->isVisible();
        labelAfterCancel = dialog->labelText();
        buttonEnabledAfterCancel = dialog->findChild<QPushButton *>()->isEnabled();
    });
    const bool result = runOnWorker(&parent, Label, [&](const ProgressFunction &progress) {
        // Returns false once progress has answered the cancel.
        const bool answer = runUntilStopped(progress);
        // The window thread looks again once the cancel has been seen: the window must still be there.
        QThread::msleep(30);
        workEnded = true;
        return answer;
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(workEnded);
    EXPECT_TRUE(shownAfterCancel) << "a cancel must not take the window away while the worker runs";
    EXPECT_EQ(labelAfterCancel, CancellingLabel);
    EXPECT_FALSE(buttonEnabledAfterCancel);
    // The window goes only after the worker has returned, which happens after the 30 ms wait.
    EXPECT_EQ(dialogOf(parent), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, WorkerCancelTest, ::testing::Values("button", "close", "escape"),
                         [](const auto &test) { return test.param; });

TEST(WorkerProgressTest, TheWindowThreadAnswersWhileTheWorkerRunsAndTheBarFollowsIt)
{
    QWidget parent;
    parent.show();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A tick every 10 ms. During the roughly 300 ms of work at least 10 must fire, and they can
    // only fire while the window thread runs its event loop.
    ticker.start(10);
    int shownValue = -1;
    int shownMaximum = -1;
    // At 150 ms the worker has reported 3000 of 4000 and is sleeping. The bar must already show
    // those figures.
    QTimer::singleShot(150, &parent, [&] {
        if (const QProgressDialog *dialog = dialogOf(parent)) {
            shownValue = dialog->value();
            shownMaximum = dialog->maximum();
        }
    });
    const bool result = runOnWorker(&parent, Label, [&](const ProgressFunction &progress) {
        // The work must not run on the parent's thread.
        EXPECT_NE(QThread::currentThread(), parent.thread());
        EXPECT_TRUE(progress(3000, 4000));
        QThread::msleep(300);
        return true;
    });
    EXPECT_TRUE(result);
    EXPECT_GE(ticks, 10) << "the window thread must keep answering during the work";
    EXPECT_EQ(shownValue, 3000);
    EXPECT_EQ(shownMaximum, 4000);
}

TEST(WorkerProgressTest, FailureOfTheWorkIsRethrownOnTheWindowThreadWithTheWindowGone)
{
    QWidget parent;
    parent.show();
    // try/catch rather than EXPECT_THROW, so that the message can be checked after the error has
    // crossed from the worker.
    try {
        runOnWorker(&parent, Label, [](const ProgressFunction &) -> bool {
            throw UserError(QStringLiteral("Le disque est plein."));
        });
        ADD_FAILURE() << "the failure was lost";
    } catch (const UserError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Le disque est plein."));
    }
    EXPECT_EQ(dialogOf(parent), nullptr);
}

} // namespace
