/*
 * Builds a small tool window that stays on top, with a title bar but no window buttons. It shows a
 * large bold centred label saying printing is under way and has no behaviour of its own.
 */
#include "ui/shell/TSpleen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace talvane {

TSpleen::TSpleen(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Spleen"));
    setWindowTitle(QStringLiteral("Impression"));

    auto *text = new QLabel(QStringLiteral("Impression en cours...."), this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setPointSize(14);
    font.setBold(true);
    text->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(text);
    // The window is at least 280×100 and cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(280, 100)));
}

} // namespace talvane
