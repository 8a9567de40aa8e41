/*
 * Builds the icon from one compiled-in PNG per listed size, each registered at its own square size
 * for Qt to choose from.
 */
#include "app/ApplicationIcon.h"

#include <QSize>
#include <QString>

namespace talvane {

QList<int> applicationIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : applicationIconSizes())
        icon.addFile(QStringLiteral(":/icons/talvane99-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace talvane
