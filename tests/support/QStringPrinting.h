#pragma once

#include <QString>

#include <ostream>

// Readable QString values in GoogleTest failure messages. Every test file gets this header through the
// build (-include), so that all of them print QString the same way.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
