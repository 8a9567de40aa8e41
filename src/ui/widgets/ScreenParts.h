#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QWidget;

namespace talvane {

// A disabled frame named groupName holding a read-only "Memo1" with the given lines, one a line, tall
// enough for visibleLines of them. Disabled so that the text is read, never focused nor scrolled.
QGroupBox *explanationPanel(QWidget *parent, const QString &groupName, const QStringList &lines,
                            int visibleLines);

// A label over a banded background: named, without a background of its own, in the given style sheet
// (colour, size, weight). With a buddy, the label names that box, list or grid for screen readers and
// gives it its keyboard mnemonic.
QLabel *bandLabel(QWidget *parent, const QString &name, const QString &text, const QString &style,
                  QWidget *buddy = nullptr);

// A screen's title, or the title of a part of it: large yellow italic serif letters over the bands.
QLabel *screenHeading(QWidget *parent, const QString &name, const QString &text, int pointSize);

// Shows a figure in a label that another label captions (the caption's buddy is the figure): the figure's
// accessible name is the caption and the figure together ("Montant cumulé : 1250.00"), so that a screen
// reader meeting the figure says what it is. A fixed name would hide the figure; the figure alone would
// not say what it counts.
void showCaptionedFigure(QLabel *figure, const QString &text);

// The caption over a list of an editor screen, in yellow.
QLabel *listHeading(QWidget *parent, const QString &name, const QString &text, QWidget *list);

// A check box or radio button over the bands: its caption in white bold. Set through the palette, since a
// style sheet colour would paint the check mark and the radio dot white on their white boxes too.
void captionOverBands(QAbstractButton *button);

// Ticks or unticks a box, or chooses a radio button, without running the handlers of its toggled signal.
// Those handlers answer the user only, and a screen reader ticks a box through toggle(), which emits toggled
// but not clicked: a handler of the user's ticking listens to toggled, and code ticks quietly.
void setCheckedQuietly(QAbstractButton *button, bool checked);

// Replaces a list's entries, keeping the entry chosen by its position and running no handler (a year list
// that grows when the clock passes into a new year).
void refillKeepingChoice(QComboBox *list, const QStringList &items);

// Escape anywhere in the window runs its return handler, as "Retour" does, unless a control takes the key
// for itself: in an open drop-down list, Escape closes the list only and the screen stays as it is.
void returnOnEscape(QWidget *window, const std::function<void()> &handler);

// A push button of the editor screens: named, of a common size, and never the default button (Enter in
// an entry box must not validate behind the user's back).
QPushButton *screenButton(QWidget *parent, const QString &name, const QString &caption);

// The status bar at the foot of a screen, without a size grip, whose accessible name is always the
// message it shows. The caller places it and decides what it shows.
QStatusBar *helpLineBar(QWidget *window);

// A box inside a disabled frame, shown and never edited, keeps the colours of a read-only box: Qt
// would otherwise draw its text light grey on light grey.
void keepReadableWhenDisabled(QWidget *box);

// Tab goes from each widget to the next one of the list, in the order the screen shows them.
void chainTabOrder(const QList<QWidget *> &widgets);

// Lays the window out as a content area over the status bar, edge to edge, and returns the content
// area for the caller's margins, spacing and controls.
QVBoxLayout *contentAboveStatusBar(QWidget *window, QStatusBar *statusBar);

} // namespace talvane
