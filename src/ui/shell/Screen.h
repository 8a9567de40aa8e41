#pragma once

namespace talvane {

// The screens that a menu button opens. A button names its screen by this type, never by a text, and
// the program builder opens each of them in a switch without a default: a screen added here and not
// wired there does not compile.
enum class Screen {
    EnvironmentMenu,
    OperationsMenu,
    LoanCalculator,
    Statistics,
    Information,
    About,
    Backup,
    Restore,
    VerifyBackups,
    Accounts,
    PaymentModes,
    Posts,
    ExchangeRates,
    Journal,
    Statements,
    PostDetail,
    Bin,
    Import,
    Reconciliation,
};

// Whoever owns the windows opens them; the menus only say which.
class ScreenOpener
{
public:
    virtual ~ScreenOpener() = default;
    virtual void open(Screen screen) = 0;
};

} // namespace talvane
