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

// The same window for work that runs on a worker thread (BackgroundWork): the window thread keeps
// answering the whole time, so the work may call progress as seldom as it likes. The user's cancel (button,
// close box, Escape) turns the label into "Annulation en cours..." and the window stays, modal, until the
// work has stopped: nothing else can start meanwhile. Returns the work's answer or rethrows its exception
// once the window is gone. The work must not touch widgets, prompts or another thread's connections.
bool runOnWorker(QWidget *parent, const QString &label, const ProgressWork &work);

// Runs work on a worker thread while the calling thread's event loop keeps every window painted and
// answering; returns once it has finished, throwing again what it threw. The caller keeps new actions from
// starting meanwhile (disabled buttons, a modal window).
void waitForWorker(const std::function<void()> &work);

} // namespace talvane
