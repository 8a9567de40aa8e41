#include "ui/widgets/BackgroundWork.h"

#include <QThread>

namespace talvane {

BackgroundWork::BackgroundWork(ProgressWork work, QObject *parent) : QObject(parent), m_work(std::move(work))
{
}

BackgroundWork::~BackgroundWork()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
    }
}

void BackgroundWork::start()
{
    if (m_running)
        return;
    m_cancel = false;
    m_failure = nullptr;
    m_answer = false;
    m_running = true;
    m_thread.reset(QThread::create([this] {
        // Only a change of the shown thousandth is reported: a work that calls often does not flood the
        // window thread with events.
        qint64 lastShown = -1;
        const ProgressFunction progress = [this, &lastShown](qint64 done, qint64 total) {
            const qint64 shown = total > 0 ? done * 1000 / total : 0;
            if (shown != lastShown) {
                lastShown = shown;
                emit progressed(done, total);
            }
            return !m_cancel.load();
        };
        try {
            m_answer = m_work(progress);
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
    // The thread object lives on the window thread: its end is collected there.
    connect(m_thread.get(), &QThread::finished, this, &BackgroundWork::collect, Qt::QueuedConnection);
    m_thread->start();
}

void BackgroundWork::cancel()
{
    m_cancel = true;
}

void BackgroundWork::collect()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    m_running = false;
    emit finished();
}

bool BackgroundWork::result() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
    return m_answer;
}

} // namespace talvane
