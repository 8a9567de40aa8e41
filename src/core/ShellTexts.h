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

// The licence notice, shown by "A propos" and printed by --version; broken into lines for a terminal.
inline QString licenceNotice()
{
    return QStringLiteral("Talvane99 est un logiciel libre : vous pouvez le redistribuer et le modifier\n"
                          "selon les termes de la Licence publique générale GNU, version 3\n"
                          "ou (à votre choix) toute version ultérieure.\n"
                          "Il est distribué sans aucune garantie.");
}

} // namespace talvane::shell
