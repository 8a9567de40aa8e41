/*
 * Draws a title as a vertical column: each leading letter on its own line, then the rest of the
 * title as one last line. The lines fill equal-height rows from top to bottom in yellow over a
 * brown shadow. The column ignores the mouse, keeps a fixed width and grows only in height.
 */
#include "ui/shell/TitleColumn.h"

#include <QPainter>
#include <algorithm>

namespace talvane {

TitleColumn::TitleColumn(const QString &title, QWidget *parent) : QWidget(parent), m_lines(lines(title))
{
    setObjectName(QStringLiteral("TitreVertical"));
    setAccessibleName(title);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QStringList TitleColumn::lines(const QString &title)
{
    const QString trimmed = title.trimmed();
    qsizetype split = 0;
    while (split < trimmed.size() && trimmed.at(split).isLetter())
        ++split;
    // Example: "2000 Compta" splits at 4, giving 2, 0, 0, 0 and Compta. With no blank, indexOf
    // gives -1, clamped to 0, so the whole title becomes a single line.
    if (split == 0) // no leading letters: the first word ends at the first blank
        split = std::max<qsizetype>(trimmed.indexOf(QLatin1Char(' ')), 0);
    QStringList result;
    for (qsizetype i = 0; i < split; ++i)
        result << trimmed.mid(i, 1);
    const QString rest = trimmed.mid(split).trimmed();
    if (!rest.isEmpty())
        result << rest;
    return result;
}

QSize TitleColumn::sizeHint() const
{
    return QSize(170, 600);
}

QFont TitleColumn::letterFont(int lineHeight) const
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setItalic(true);
    // Example: a height of 600 with 7 lines gives 85-pixel rows and a 68-pixel font. The clamp
    // keeps the size between 8 and 96.
    font.setPixelSize(std::clamp(lineHeight * 4 / 5, 8, 96));
    return font;
}

void TitleColumn::paintEvent(QPaintEvent *)
{
    if (m_lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int lineHeight = height() / int(m_lines.size());
    painter.setFont(letterFont(lineHeight));
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QRect line(0, i * lineHeight, width(), lineHeight);
        painter.setPen(QColor(80, 40, 0)); // a shadow keeps the letters readable on the light bands
        painter.drawText(line.translated(3, 3), Qt::AlignCenter, m_lines.at(i));
        painter.setPen(Qt::yellow);
        painter.drawText(line, Qt::AlignCenter, m_lines.at(i));
    }
}

} // namespace talvane
