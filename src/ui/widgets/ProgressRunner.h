#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace talvane {

// Long work under a modal progress window ("Annuler" button) and the busy cursor. The work receives a
// progress function to call between its chunks with (done, total): each call moves the bar, lets the
// window answer (repaint, the cancel button, the close box) and returns false once the user has
// cancelled or closed the window, so that the work stops and undoes what it did. Returns what the work
// returns: false when it stopped on such an answer. An exception of the work goes through, with the
// window closed and the cursor restored.
using ProgressFunction = std::function<bool(qint64 done, qint64 total)>;
using ProgressWork = std::function<bool(const ProgressFunction &progress)>;

bool runWithProgress(QWidget *parent, const QString &label, const ProgressWork &work);

// The same dialog, the work on a worker thread: the window thread only shows the bar and answers the user,
// so the windows never freeze. The work's progress function may be called from the worker at any rate (it
// only records the figures) and returns false once the user has cancelled. The work must touch no widget and
// no object of the window thread (its Qt SQL connections are its own). An exception of the work is thrown
// again here, once the worker has finished.
bool runOnWorkerWithProgress(QWidget *parent, const QString &label, const ProgressWork &work);

// Runs work on a worker thread while the calling thread's event loop keeps every window painted and
// answering; returns once it has finished, throwing again what it threw. The caller keeps new actions from
// starting meanwhile (disabled buttons, a modal window).
void waitForWorker(const std::function<void()> &work);

} // namespace talvane
