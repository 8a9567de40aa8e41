#pragma once

#include <QIcon>
#include <QList>

namespace talvane {

// The program's icon in every size the desktop draws it, for every window's title bar and the task bar.
// The PNGs are rendered from data/icons/talvane99.svg by scripts/make-icons: Qt would need its SVG plugin to
// draw the SVG itself, and the small sizes are better hinted once by the renderer than scaled down here.
QIcon applicationIcon();

// The sizes (in pixels, square) of the renderings compiled into the program.
QList<int> applicationIconSizes();

} // namespace talvane
