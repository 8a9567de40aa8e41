#pragma once

#include "ui/print/PrintCanvas.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace talvane {

// A canvas that draws nothing and remembers everything, for report tests. The page is 2100 x 2970
// units unless told otherwise, so that one centimetre of an A4 sheet is 100 units each way; every
// character is 10 units wide and every text 20 units high, whatever the font.
class RecordingCanvas final : public PrintCanvas
{
public:
    static constexpr int CharWidth = 10;
    static constexpr int TextHeight = 20;

    struct Text
    {
        int page = 1;
        int x = 0;
        int y = 0;
        QString text;
        QString family;
        int pointSize = 0;
        bool bold = false;
        QColor colour;     // font colour
        QColor background; // brush colour
        bool operator==(const Text &) const = default;
    };
    struct Rectangle
    {
        int page = 1;
        QRect area;
        QColor fill;
        bool operator==(const Rectangle &) const = default;
    };
    struct Line
    {
        int page = 1;
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        bool operator==(const Line &) const = default;
    };

    explicit RecordingCanvas(int pageWidth = 2100, int pageHeight = 2970);

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    int pageNumber() const override { return m_page; }
    void setFont(const QString &family, int pointSize, bool bold = false) override;
    void setFontColour(QColor colour) override;
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void setBrush(QColor colour) override;
    void textOut(int x, int y, const QString &text) override;
    void rectangle(const QRect &area) override;
    void line(int x1, int y1, int x2, int y2) override;
    void newPage() override;
    void setLogicalDpi(int dotsPerInch) override;

    // Called once, at the first text drawn: lets a test see how the program stands while it draws.
    void atFirstText(std::function<void()> watch) { m_atFirstText = std::move(watch); }

    int logicalDpi() const { return m_logicalDpi; } // 0 until a report asks for one
    int pageCount() const { return m_page; }
    const QList<Text> &texts() const { return m_texts; }
    QList<Text> textsOnPage(int page) const;
    const QList<Rectangle> &rectangles() const { return m_rectangles; }
    const QList<Line> &lines() const { return m_lines; }
    // Every call in order, one readable line each ("textOut 121 640 \"...\"", "newPage", ...), for
    // checking the order of drawing and for failure messages.
    const QStringList &log() const { return m_log; }

private:
    std::function<void()> m_atFirstText;
    int m_width;
    int m_height;
    int m_page = 1;
    int m_logicalDpi = 0;
    QString m_family;
    int m_pointSize = 0;
    bool m_bold = false;
    QColor m_fontColour = Qt::black;
    QColor m_brush = Qt::white;
    QList<Text> m_texts;
    QList<Rectangle> m_rectangles;
    QList<Line> m_lines;
    QStringList m_log;
};

} // namespace talvane
