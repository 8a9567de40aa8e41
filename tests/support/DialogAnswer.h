#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace talvane {

// Runs `answer` on the modal dialog that the next action opens, once it is shown: a modal dialog's exec()
// does not return to the test until something closes it. The watch belongs to `owner`.
inline void whenDialogOpens(QObject &owner, std::function<void(QDialog &)> answer)
{
    auto *timer = new QTimer(&owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

} // namespace talvane
