#pragma once

#include <QDialog>

namespace talvane {

class Help;

// "A propos": the program's title, version and licence notice, closed by OK.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 7;
    explicit TAboutBox(Help &help, QWidget *parent = nullptr);
};

} // namespace talvane
