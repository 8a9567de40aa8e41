#pragma once

#include <QObject>

namespace talvane {

// Enter and Return press the push button that has the focus, on every window, as they did on the
// platform the program comes from. Qt's push buttons answer only Space, unless they are "auto default"
// buttons of a dialog; the painted buttons of the menus are push buttons too. One filter on the
// application serves every window, Qt's own dialogs included.
class EnterPressesButtons final : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the running application; a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace talvane
