#pragma once

#include <QApplication>
#include <QCursor>

namespace talvane {

// The hourglass for the span of one scope, restored on every way out, exceptions included.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace talvane
