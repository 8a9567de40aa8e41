#pragma once

#include "ui/shell/SubMenuWindow.h"

class QPushButton;

namespace talvane {

// The environment sub-menu: accounts, payment modes, posts and exchange rates. The screens it opens may
// disable its buttons while they are shown; every activation enables them again.
class TMenuEnvironnement : public SubMenuWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2;

    TMenuEnvironnement(Prompts &prompts, Help &help, ScreenOpener &opener, QWidget *parent = nullptr);

protected:
    void activated() override;

private:
    QPushButton *m_creationCompte;
    QPushButton *m_modesPaiements;
    QPushButton *m_creDepRec;
    QPushButton *m_retour;
};

} // namespace talvane
