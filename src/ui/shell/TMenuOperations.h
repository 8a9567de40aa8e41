#pragma once

#include "ui/shell/SubMenuWindow.h"

namespace talvane {

// The operations sub-menu: the operation journal, the monthly statements, the post detail, the bin, the
// import of a bank's statement and the reconciliation with it.
class TMenuOperations : public SubMenuWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3;

    TMenuOperations(Prompts &prompts, Help &help, ScreenOpener &opener, QWidget *parent = nullptr);
};

} // namespace talvane
