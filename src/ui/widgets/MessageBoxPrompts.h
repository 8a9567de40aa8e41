#pragma once

#include "session/Prompts.h"
#include "ui/widgets/MessageBoxPrompts.h"

namespace talvane {

// The production form: modal QMessageBox windows over the active window.
class MessageBoxPrompts final : public Prompts
{
public:
    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    void error(const QString &caption, const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;
};

} // namespace talvane
