#pragma once

#include <QString>

namespace talvane::shell {

// The application's title, also the caption of the program's plain message boxes.
inline QString applicationTitle()
{
    return QStringLiteral("Talvane99");
}

// First panel of every status line: what the hint line shows over a window's background.
inline QString titleLine()
{
    return QStringLiteral("Talvane99 - La gestion de vos comptes bancaires");
}

// Caption of the warning boxes.
inline QString warningCaption()
{
    return QStringLiteral("Avertissement");
}

} // namespace talvane::shell
