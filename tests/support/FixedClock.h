#pragma once

#include "core/Clock.h"

namespace talvane {

// A clock that says what the test tells it; the program's tests start on 15/03/1999.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate date) : m_date(date) {}
    QDate today() const override { return m_date; }
    void setToday(QDate date) { m_date = date; }

private:
    QDate m_date;
};

} // namespace talvane
