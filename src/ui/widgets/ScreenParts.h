#pragma once

#include <QString>
#include <QStringList>

class QGroupBox;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QWidget;

namespace talvane {

// A disabled frame named groupName holding a read-only "Memo1" with the given lines, one a line, tall
// enough for visibleLines of them. Disabled so that the text is read, never focused nor scrolled.
QGroupBox *explanationPanel(QWidget *parent, const QString &groupName, const QStringList &lines,
                            int visibleLines);

// A push button of the editor screens: named, of a common size, and never the default button (Enter in
// an entry box must not validate behind the user's back).
QPushButton *screenButton(QWidget *parent, const QString &name, const QString &caption);

// The "Ligne d'aide" status bar at the foot of a screen, without a size grip. The caller places it and
// decides what it shows.
QStatusBar *helpLineBar(QWidget *window);

// Lays the window out as a content area over the status bar, edge to edge, and returns the content
// area for the caller's margins, spacing and controls.
QVBoxLayout *contentAboveStatusBar(QWidget *window, QStatusBar *statusBar);

} // namespace talvane
