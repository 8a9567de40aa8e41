/*
 * Checks QPainterCanvas by painting into real PDF files in a temporary directory and reading the
 * bytes back. It also checks RecordingCanvas, the test canvas that the report tests compare
 * against. The PDF tests put writer and canvas in an inner block, so both are gone before the file
 * is read. Page objects are counted with a regular expression, and fonts are found by the names
 * embedded in the file. The last test runs pdftotext to find where a word actually landed at three
 * device resolutions.
 */
#include "core/UserError.h"
#include "support/RecordingCanvas.h"
#include "ui/print/QPainterCanvas.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace talvane;

namespace {

// Returns an empty array when the file cannot be opened, so a missing or unwritten PDF fails the
// callers' isEmpty and startsWith checks instead of throwing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the page dictionaries in the raw file text; each page the canvas started should give one.
int pageObjects(const QByteArray &pdf)
{
    // "/Type /Pages" is the page tree, not a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    // Latin-1 maps every byte to exactly one character, so binary stream data cannot stop the
    // conversion and the expression scans the whole file.
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

class QPainterCanvasTest : public ::testing::Test
{
protected:
    // Removed with everything in it when the fixture is destroyed, so each test writes into a
    // fresh directory of its own.
    QTemporaryDir dir;
    // Members are built in declaration order, so path must stay below dir: above it, filePath
    // would run on a directory not yet constructed.
    QString path = dir.filePath(QStringLiteral("releve.pdf"));
};

TEST_F(QPainterCanvasTest, PrintsTwoPagesToAPdfFile)
{
    {
        // The inner block destroys writer and canvas before the file is read back below.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainterCanvas canvas(writer);
        // Numbering starts at 1 before anything is drawn and rises by one with each newPage.
        EXPECT_EQ(canvas.pageNumber(), 1);
        canvas.setFont(QStringLiteral("Courier"), 12);
        canvas.setBrush(QColor(255, 255, 0));
        // A yellow box goes behind the header text, then the brush goes back to white so later
        // fills are not yellow.
        canvas.rectangle(QRect(QPoint(100, 100), QPoint(2000, 300)));
        canvas.setBrush(Qt::white);
        canvas.textOut(120, 150, QStringLiteral("  Date   Paiement              Libellé         "));
        canvas.line(100, 100, 100, 3000);
        canvas.newPage();
        EXPECT_EQ(canvas.pageNumber(), 2);
        canvas.setFontColour(QColor(255, 0, 0));
        canvas.textOut(120, 150, QStringLiteral("Solde: -50.00"));
        // finish ends the document explicitly here; the font tests rely on the end of the block
        // instead.
        canvas.finish();
    }
    const QByteArray pdf = readAll(path);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Exactly one page object per page drawn: the single newPage call must produce a second page
    // and no more.
    EXPECT_EQ(pageObjects(pdf), 2);
}

TEST_F(QPainterCanvasTest, CourierIsServedByAFixedPitchFontWithCourierWidths)
{
    {
        QPdfWriter writer(path);
        QPainterCanvas canvas(writer);
        // The font is asked for by the name a report uses; the checks below measure whatever Qt
        // actually found for it.
        canvas.setFont(QStringLiteral("Courier"), 12);
        // Fixed pitch: narrow and wide letters take the same room.
        EXPECT_EQ(canvas.textWidth(QStringLiteral("iiiiiiiiii")),
                  canvas.textWidth(QStringLiteral("MMMMMMMMMM")));
        // Courier's advance is 0.6 em: 12 points at the writer's resolution.
        const double em = 12.0 / 72.0 * writer.resolution();
        // With QPdfWriter's default 1200 dpi, for example, em is 12 / 72 × 1200 = 200 dots, so
        // each digit must measure 120 dots, give or take 10.
        EXPECT_NEAR(canvas.textWidth(QStringLiteral("0123456789")) / 10.0, 0.6 * em, 0.05 * em);
        // A positive height shows that the metrics come from a real font.
        EXPECT_GT(canvas.textHeight(QStringLiteral("Date")), 0);
        // Drawing text makes the font used, so it is embedded in the file checked below.
        canvas.textOut(0, 0, QStringLiteral("Courier"));
    }
    // Liberation Mono is Courier New's metric twin; the font embedded in the file says which was used.
    const QByteArray pdf = readAll(path);
    EXPECT_TRUE(pdf.contains("LiberationMono") || pdf.contains("CourierNew"))
        << "no Courier-compatible font embedded";
}

TEST_F(QPainterCanvasTest, TimesNewRomanIsServedByASerifFontWithItsWidths)
{
    // deviceFont is static: it builds the QFont for a report font name without any device, here
    // Times New Roman at 14 points, bold.
    const QFont font = QPainterCanvas::deviceFont(QStringLiteral("Times New Roman"), 14, true);
    // The family list is the fallback order: the named font first, then metric-compatible
    // replacements, and Qt takes the first one installed.
    EXPECT_EQ(font.families(),
              (QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                           QStringLiteral("DejaVu Serif")}));
    EXPECT_TRUE(font.bold());
    {
        QPdfWriter writer(path);
        QPainterCanvas canvas(writer);
        canvas.setFont(QStringLiteral("Times New Roman"), 14);
        // Proportional: narrow letters take less room than wide ones.
        EXPECT_LT(canvas.textWidth(QStringLiteral("iiiiiiiiii")),
                  canvas.textWidth(QStringLiteral("MMMMMMMMMM")));
        // Drawn so that the serif font in use is written into the file.
        canvas.textOut(0, 0, QStringLiteral("CALCUL DE PRET"));
    }
    const QByteArray pdf = readAll(path);
    EXPECT_TRUE(pdf.contains("LiberationSerif") || pdf.contains("TimesNewRoman") ||
                pdf.contains("DejaVuSerif"))
        << "no serif font embedded";
}

TEST_F(QPainterCanvasTest, PageIsTheWritersPaintArea)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainterCanvas canvas(writer);
    // The page size is the writer's paint area in its own device units, so it follows the writer's
    // resolution and margins.
    EXPECT_EQ(canvas.pageWidth(), writer.width());
    EXPECT_EQ(canvas.pageHeight(), writer.height());
    // A4 upright: 29.7 / 21 high, margins aside.
    EXPECT_NEAR(double(canvas.pageHeight()) / canvas.pageWidth(), 29.7 / 21.0, 0.1);
}

TEST_F(QPainterCanvasTest, UnwritableFileIsAUserError)
{
    // The "absent" subdirectory is never created, so the writer cannot open its file.
    QPdfWriter writer(dir.filePath(QStringLiteral("absent/releve.pdf")));
    // The failure surfaces while the canvas is being constructed, as a UserError, not later while
    // drawing.
    EXPECT_THROW(QPainterCanvas canvas(writer), UserError);
}

TEST(RecordingCanvas, RecordsEachCallWithTheStateInForce)
{
    // The default 2100 by 2970 is an A4 sheet at 100 units a centimetre, the coordinates the
    // report tests use.
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.pageWidth(), 2100);
    EXPECT_EQ(canvas.pageHeight(), 2970);

    canvas.setFont(QStringLiteral("Courier"), 14, true);
    canvas.setBrush(QColor(255, 255, 0));
    canvas.rectangle(QRect(QPoint(120, 600), QPoint(1900, 700)));
    canvas.textOut(121, 640, QStringLiteral("Date"));
    canvas.setBrush(Qt::white);
    canvas.setFont(QStringLiteral("Courier"), 12);
    canvas.setFontColour(QColor(0, 128, 0));
    canvas.line(120, 600, 120, 720);
    canvas.newPage();
    canvas.textOut(121, 150, QStringLiteral("Suite"));

    // One newPage gives two pages; the recording canvas counts them itself.
    EXPECT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(canvas.textWidth(QStringLiteral("Débit")), 50);
    EXPECT_EQ(canvas.textHeight(QStringLiteral("Débit")), 20);

    ASSERT_EQ(canvas.texts().size(), 2);
    // Each recorded text carries the page, position, string, font name, size, bold flag, font
    // colour and the brush in force when it was written: here the default black and the yellow
    // brush set before the rectangle.
    EXPECT_EQ(canvas.texts()[0],
              (RecordingCanvas::Text{1, 121, 640, QStringLiteral("Date"), QStringLiteral("Courier"), 14, true,
                                     QColor(Qt::black), QColor(255, 255, 0)}));
    // State carries over newPage: the second page's text still has the 12-point font, the green
    // colour and the white brush set on the first page.
    EXPECT_EQ(canvas.texts()[1],
              (RecordingCanvas::Text{2, 121, 150, QStringLiteral("Suite"), QStringLiteral("Courier"), 12,
                                     false, QColor(0, 128, 0), QColor(Qt::white)}));
    EXPECT_EQ(canvas.textsOnPage(2).size(), 1);
    // Rectangles keep their area and the brush in force; lines keep only their page and end
    // points.
    EXPECT_EQ(canvas.rectangles(),
              (QList<RecordingCanvas::Rectangle>{
                  {1, QRect(QPoint(120, 600), QPoint(1900, 700)), QColor(255, 255, 0)}}));
    EXPECT_EQ(canvas.lines(), (QList<RecordingCanvas::Line>{{1, 120, 600, 120, 720}}));
    // The log lists every call in order, state changes included, with "bold" added only when set
    // and colours written as #rrggbb. A test can therefore check the order of drawing as well as
    // its result.
    EXPECT_EQ(canvas.log(), (QStringList{"setFont Courier 14 bold", "setBrush #ffff00",
                                         "rectangle 120 600 1900 700", "textOut 121 640 \"Date\"",
                                         "setBrush #ffffff", "setFont Courier 12", "setFontColour #008000",
                                         "line 120 600 120 720", "newPage", "textOut 121 150 \"Suite\""}));
}

} // namespace

namespace {

// Where pdftotext finds a word on the first page, in points from the page's top-left corner: its top-left
// corner and its width. nullopt when the word is not there (or pdftotext is missing).
std::optional<QRectF> wordBox(const QString &pdf, const QString &word)
{
    QProcess process;
    // -bbox writes an HTML page that lists each word with its box; "-" sends it to standard output
    // instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not start, so a missing tool gives
    // nullopt; the 20-second limit caps a stuck run.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Captures xMin, yMin and xMax of the first word element whose text is exactly the word,
    // escaped so that its characters match literally.
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const double left = match.captured(1).toDouble();
    // The width is xMax − xMin; the height is set to 1 because only the top-left corner and the
    // width are compared.
    return QRectF(left, match.captured(2).toDouble(), match.captured(3).toDouble() - left, 1.0);
}

} // namespace

// A page laid out in absolute dots lands at the same place on the paper whatever the device's resolution.
TEST_F(QPainterCanvasTest, ALogicalResolutionPlacesTextsAtTheSamePlaceOnEveryDevice)
{
    // The test is skipped, not failed, when the tool is missing; wordBox would return nullopt
    // anyway.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QList<QRectF> found;
    // The same page is drawn at three device resolutions, each into its own file.
    for (const int resolution : {300, 600, 1200}) {
        const QString file = dir.filePath(QStringLiteral("page%1.pdf").arg(resolution));
        {
            QPdfWriter writer(file);
            writer.setResolution(resolution);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // Zero margins make the paint area start at the paper's corner, so dot coordinates and
            // pdftotext's points share one origin.
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainterCanvas canvas(writer);
            // From here on, the canvas takes coordinates in 1/300 inch and scales them to the
            // writer's resolution.
            canvas.setLogicalDpi(300);
            // 21 cm of A4 at 300 dots an inch is 8.27 × 300, about 2480 dots, at every device
            // resolution.
            EXPECT_NEAR(canvas.pageWidth(), 2480, 2) << resolution;
            canvas.setFont(QStringLiteral("Courier"), 14);
            canvas.textOut(850, 1000, QStringLiteral("Janvier"));
            canvas.finish();
        }
        const std::optional<QRectF> at = wordBox(file, QStringLiteral("Janvier"));
        // The assert stops the test, so a failed read cannot leave found short for the checks
        // below.
        ASSERT_TRUE(at.has_value()) << resolution;
        found << *at;
    }
    // 850 dots of 1/300 inch are 204 points; the text's top is a little below its cell's top; seven letters
    // of a 14-point Courier are 7 x 8.4 points wide, whatever the scale of the page.
    for (const QRectF &at : found) {
        EXPECT_NEAR(at.width(), 58.8, 3.0);
        EXPECT_NEAR(at.x(), 204.0, 2.0);
        // All three resolutions must put the word's top within a point of where the first one put
        // it.
        EXPECT_NEAR(at.y(), found.first().y(), 1.0);
        // 1000 dots of 1/300 inch are 240 points, so the word's top must fall between 235 and 250
        // points, around that cell.
        EXPECT_GT(at.y(), 235.0);
        EXPECT_LT(at.y(), 250.0);
    }
}
