#pragma once

#include <QString>

namespace talvane {

// Every message box of the program goes through this seam, so that screens can be driven by tests.
class Prompts
{
public:
    virtual ~Prompts() = default;

    virtual void warning(const QString &caption, const QString &text) = 0;
    virtual void information(const QString &caption, const QString &text) = 0;
    virtual void error(const QString &caption, const QString &text) = 0;
    // OK/Cancel box whose default button is Cancel; returns true only when the user chose OK.
    virtual bool confirm(const QString &caption, const QString &text) = 0;
};

} // namespace talvane
