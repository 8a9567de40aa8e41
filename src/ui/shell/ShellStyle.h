#pragma once

#include <QProxyStyle>

namespace talvane {

// The program's look over the platform style: hints appear after 200 ms, and a password box shows each
// character as "*".
class ShellStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    // Settings of the whole process, fixed before the first window shows: numbers and dates in the C
    // locale ("." decimal separator), aqua hint background, this style, Enter pressing the focused
    // button. Safe to call more than once.
    static void applyToApplication();
};

} // namespace talvane
