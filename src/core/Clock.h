#pragma once

#include <QDate>
#include <QDateTime>

namespace talvane {

// Today's date comes from here, so that tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The time of a deletion, of an action: today at the time of day of the machine, unless a clock says
    // more.
    virtual QDateTime now() const { return QDateTime(today(), QTime::currentTime()); }
};

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace talvane
