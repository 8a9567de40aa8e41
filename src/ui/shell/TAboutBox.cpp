/*
 * Builds the modal "A propos" dialog: a sunken panel with the title in a large serif font, the
 * version, a one-line description and the licence notice. Under the panel is a default OK button
 * that accepts the dialog. The help key binds F1 to the dialog's help topic. The size is fixed
 * from the layout, so the user cannot resize the dialog.
 */
#include "ui/shell/TAboutBox.h"

#include "core/ShellTexts.h"
#include "ui/widgets/HelpKey.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvane {

// CustomizeWindowHint turns off the default window buttons, and the two hints after it add back
// only the title bar and the close button.
TAboutBox::TAboutBox(Help &help, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("A propos"));
    setModal(true);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);

    auto *product = new QLabel(shell::applicationTitle(), frame);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont titleFont(QStringLiteral("Times New Roman"), 24, QFont::Bold);
    titleFont.setStyleHint(QFont::Serif);
    product->setFont(titleFont);
    product->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel(QStringLiteral(" Version 1.0"), frame);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);

    auto *comments = new QLabel(QStringLiteral("La gestion de vos comptes bancaires"), frame);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setAlignment(Qt::AlignCenter);

    // One paragraph here: the notice's line breaks are for a terminal. Selectable so that it can be copied.
    auto *licence = new QLabel(shell::licenceNotice().replace(u'\n', u' '), frame);
    licence->setObjectName(QStringLiteral("LbLicence"));
    licence->setWordWrap(true);
    licence->setAlignment(Qt::AlignCenter);
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    licence->setMinimumWidth(360);

    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 16, 24, 16);
    inner->addWidget(product);
    inner->addWidget(version);
    inner->addWidget(comments);
    inner->addSpacing(12);
    inner->addWidget(licence);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // Because OK is the default button, pressing Enter anywhere in the dialog presses it.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    new HelpKey(this, help, HelpTopic);
    // The fixed size is the layout's preferred size, enlarged where needed to at least 320 by 200;
    // a size hint of 300 by 240 gives 320 by 240.
    setFixedSize(sizeHint().expandedTo(QSize(320, 200)));
}

} // namespace talvane
