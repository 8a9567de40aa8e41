#pragma once

#include "ui/widgets/ProgressRunner.h"

#include <QObject>
#include <atomic>
#include <exception>
#include <memory>

class QThread;

namespace talvane {

// One piece of long work run on a worker thread, so that the window thread keeps answering (repaint, the
// cancel button, a status line). The work gets a progress function that it calls between its chunks from
// the worker: each call is reported to the window thread by progressed() and returns false once cancel()
// was asked, so that the work stops and undoes what it did. The work must not touch widgets, prompts or
// database connections made on another thread.
//
// finished() is emitted on the window thread once the worker has ended; then result() gives the work's
// answer, or rethrows what the work threw. Destroying a running BackgroundWork cancels it and waits.
class BackgroundWork : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundWork(ProgressWork work, QObject *parent = nullptr);
    ~BackgroundWork() override;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }
    bool cancelRequested() const { return m_cancel.load(); }
    bool result() const;

signals:
    void progressed(qint64 done, qint64 total);
    void finished();

private:
    void collect();

    ProgressWork m_work;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
    // Written by the worker before it ends, read on the window thread after it ended.
    bool m_answer = false;
    std::exception_ptr m_failure;
    bool m_running = false;
};

} // namespace talvane
