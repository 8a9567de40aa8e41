/*
 * Times four report paths over one generated journal, each against plain SQL or a bare QPainter.
 * ReportsBench opens the journal and a raw connection side by side, and fills the account book and
 * list models with defaults and computed balances. Each measure sets SettableClock to the day its
 * screen needs and first computes the expected figures with plain SQL. It then pairs the screen's
 * timed step with a plain one and prints the medians. The PDF measure traces the statement's
 * drawing once through TraceCanvas and replays those calls with a bare painter beside the
 * program's own canvas.
 */
#include "ReportsBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "ScreenDriving.h"
#include "Stopwatch.h"
#include "core/Clock.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "session/AccountBook.h"
#include "session/BalanceRecompute.h"
#include "session/EnvironmentModels.h"
#include "session/JournalMonthModel.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/print/QPainterCanvas.h"
#include "ui/print/ReportPrinter.h"
#include "ui/reports/StatementReport.h"
#include "ui/reports/TDetailPoste.h"
#include "ui/reports/TReleve.h"
#include "ui/reports/TStatis.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace talvane::bench {

namespace {

// The account whose June 2021 statement, balances and printed statement are checked.
const QString Account = QStringLiteral("COURANT");
// The statement opens on today's month: the month that the month_view line reads.
const QDate StatementToday(2021, 6, 15);
const QDate MonthFirst(2021, 6, 1);
const QDate MonthLast(2021, 6, 30);
// The post detail and the statistics need the generated journal's last year in their year lists.
const QDate ReportsToday(2026, 11, 30);
// The generated journal's ten years, whole.
const QDate TenYearsFirst(2016, 12, 1);
const QDate TenYearsLast(2026, 11, 30);
// The year whose twelve monthly sums the statistics measure compares; every month of it must have
// operations of the post.
constexpr int StatisticsYear = 2021;
// Rows kept for the printed statement; at least this many texts must be traced.
constexpr int StatementRows = 1000;

constexpr int OpenRounds = 9;
constexpr int PdfRounds = 7;
constexpr int SearchRounds = 7;
constexpr int YearRounds = 9;

// The full rule of the balances and of the post detail's cumulated amount.
const QString FullRule = QStringLiteral("CASE WHEN RECETTE > 0 THEN RECETTE ELSE -DEPENSE END");

// A clock the bench moves by hand, each measure setting the day its screen opens on; it returns an
// invalid date until set.
class SettableClock final : public Clock
{
public:
    QDate today() const override { return m_today; }
    void set(QDate today) { m_today = today; }

private:
    QDate m_today;
};

// VmRSS of /proc/self/status, in megabytes.
double residentMegabytes()
{
    // Linux only. A line such as "VmRSS:   123456 kB" yields its first field after the label,
    // 123456, which becomes 123456 / 1024 ≈ 120.6 MB; a missing file or line throws.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    throw UserError(QStringLiteral("VmRSS est introuvable dans /proc/self/status."));
}

QString iso(QDate date)
{
    return date.toString(Qt::ISODate);
}

bool sameAmount(double a, double b)
{
    // Relative tolerance of 1e-6 of b, with 1e-6 as the absolute floor: for b = 2500, the sums may
    // differ by up to 0.0025.
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// ---- the statement's drawing, traced once and drawn again with a bare painter ----

// One drawing call of a report, with what it needs.
struct Step
{
    enum Kind { Font, Colour, Brush, Text, Rectangle, Line, Page };
    // A default Step is of kind Page with no data, so pushing an empty Step records a page break.
    Kind kind = Page;
    QFont font;
    QColor colour;
    QRect area; // a rectangle, or a line from its top left to its bottom right
    QString text;
};

// Keeps every drawing call of a report, on a page of the PDF writer's size, with the font the painter
// canvas would ask of the device.
class TraceCanvas final : public PrintCanvas
{
public:
    // Width and height come from the PDF writer. Text widths are a fixed 10 units per character
    // and heights a fixed 20, and these are what the report sees while it is traced.
    TraceCanvas(int width, int height) : m_width(width), m_height(height) {}

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    int pageNumber() const override { return m_page; }
    void setFont(const QString &family, int pointSize, bool bold) override
    {
        // The font is resolved as QPainterCanvas would resolve it for the device, so the replay
        // draws with the same font.
        m_steps.push_back({Step::Font, QPainterCanvas::deviceFont(family, pointSize, bold), {}, {}, {}});
    }
    void setFontColour(QColor colour) override { m_steps.push_back({Step::Colour, {}, colour, {}, {}}); }
    int textWidth(const QString &text) const override { return int(text.size()) * 10; }
    int textHeight(const QString &) const override { return 20; }
    void setBrush(QColor colour) override { m_steps.push_back({Step::Brush, {}, colour, {}, {}}); }
    void textOut(int x, int y, const QString &text) override
    {
        // A text's position is kept as a 1x1 rectangle at its top-left point; texts are counted
        // for the size check.
        m_steps.push_back({Step::Text, {}, {}, QRect(x, y, 1, 1), text});
        ++m_texts;
    }
    void rectangle(const QRect &area) override { m_steps.push_back({Step::Rectangle, {}, {}, area, {}}); }
    void line(int x1, int y1, int x2, int y2) override
    {
        // Built from two points, so bottomRight() gives back exactly (x2, y2), even for a line
        // drawn leftward or upward.
        m_steps.push_back({Step::Line, {}, {}, QRect(QPoint(x1, y1), QPoint(x2, y2)), {}});
    }
    void newPage() override
    {
        // An empty Step is a page break; pages are numbered from 1, so pages() is the page count.
        m_steps.push_back({});
        ++m_page;
    }
    void setLogicalDpi(int) override
    {
        // The trace keeps no scale, so a scale change stops the drawing with an error.
        throw UserError(QStringLiteral("Le relevé ne change pas d'échelle."));
    }

    const std::vector<Step> &steps() const { return m_steps; }
    int pages() const { return m_page; }
    int texts() const { return m_texts; }

private:
    int m_width;
    int m_height;
    int m_page = 1;
    int m_texts = 0;
    std::vector<Step> m_steps;
};

// Both sides print on portrait A4, and the trace takes its page size from a writer set up the same
// way.
void preparePdf(QPdfWriter &writer)
{
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
}

// The traced calls drawn as any program would with a bare painter: texts on an opaque ground of the brush
// colour, black outlines and rules.
void drawPlain(const QString &path, const std::vector<Step> &steps)
{
    QPdfWriter writer(path);
    preparePdf(writer);
    QPainter painter(&writer);
    // Opaque mode fills the background behind each text, and that background is set to the last
    // brush colour before each text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QPen rule(Qt::black, 0);
    QColor textColour = Qt::black;
    QColor brush = Qt::white;
    // Stays zero until the first Font step. textOut gives a top edge while drawText takes a
    // baseline, so each text is moved down by the current font's ascent.
    int ascent = 0;
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Text:
            painter.setPen(textColour);
            painter.setBackground(brush);
            painter.drawText(QPoint(step.area.x(), step.area.y() + ascent), step.text);
            break;
        case Step::Line:
            painter.setPen(rule);
            painter.drawLine(step.area.topLeft(), step.area.bottomRight());
            break;
        case Step::Rectangle:
            painter.setPen(rule);
            painter.setBrush(brush);
            // normalized() handles areas with a negative size. The one-pixel shrink keeps the
            // stroked outline, which grows by the pen width, inside the traced area.
            painter.drawRect(step.area.normalized().adjusted(0, 0, -1, -1));
            break;
        case Step::Font:
            painter.setFont(step.font);
            ascent = painter.fontMetrics().ascent();
            break;
        case Step::Colour:
            textColour = step.colour;
            break;
        case Step::Brush:
            brush = step.colour;
            break;
        case Step::Page:
            writer.newPage();
            break;
        }
    }
}

// The program's own path: the report drawn through QPainterCanvas onto the same A4 writer, with
// finish() called after the drawing.
void drawOurs(const QString &path, const StatementReport &report)
{
    QPdfWriter writer(path);
    preparePdf(writer);
    QPainterCanvas canvas(writer);
    report.draw(canvas);
    canvas.finish();
}

// Waits up to 60 s; a timeout, a failure to start or a non-zero exit code throws with the command
// line. Returns standard output decoded as UTF-8.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        throw UserError(QStringLiteral("%1 a échoué sur %2").arg(program, arguments.join(QLatin1Char(' '))));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A whole PDF file was written; the first time, its pages and its texts are read back as well.
void expectPdf(const char *measure, const QString &path, int round, int pages, const QStringList &texts)
{
    QFile file(path);
    expect(file.open(QIODevice::ReadOnly), measure, QStringLiteral("%1 illisible").arg(path));
    const QByteArray bytes = file.readAll();
    // Trimming lets a trailing newline follow the final %%EOF marker.
    expect(bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF"), measure,
           QStringLiteral("%1 n'est pas un PDF complet").arg(path));
    // The external tools run in round 0 only; later rounds check just the file's framing.
    if (round > 0)
        return;
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    // pdfinfo must report the traced page count, and the -layout text must contain each expected
    // string.
    expect(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), measure,
           QStringLiteral("%1 n'a pas %2 pages : %3").arg(path).arg(pages).arg(info));
    const QString shown =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString &text : texts)
        expect(shown.contains(text), measure, QStringLiteral("%1 ne montre pas « %2 »").arg(path, text));
}

// ---- the screens ----

class ReportsBench
{
public:
    explicit ReportsBench(const QString &directory);

    void measureStatementOpen();
    void measureStatementPdf();
    void measurePostDetail();
    void measureStatisticsYear();

private:
    // Finds a child by type and object name, and throws instead of returning null.
    template <typename T> static T *control(const QWidget &screen, const char *name)
    {
        T *found = screen.findChild<T *>(QLatin1String(name));
        if (!found)
            throw UserError(QStringLiteral("Le contrôle %1 est introuvable.").arg(QLatin1String(name)));
        return found;
    }
    // The user picks an entry of a list: its handler runs.
    static void choose(const QWidget &screen, const char *list, const QString &text);
    void showScreen(QWidget &screen, const char *measure);

    double rawSum(const QString &expression, const QString &condition, const QVariantList &values)
    {
        return m_raw
            .value(QStringLiteral("SELECT TOTAL(%1) FROM BANQUE WHERE %2").arg(expression, condition), values)
            .toDouble();
    }

    Journal m_journal;
    AccountBook m_accounts;
    EnvironmentModels m_models;
    SettableClock m_clock;
    KeptPrompts m_prompts;
    NoHelp m_help;
    NoOutput m_output;
    ReportPrinter m_printer;
    RawConnection m_raw;
    QString m_post;
};

// Every generated account gets a slot counted from 1, an opening of 1500.00 and balances computed
// from the journal on that opening; the lists get the program's defaults. m_post is the second
// default expense post. m_prompts is declared before the printer that reports to it.
ReportsBench::ReportsBench(const QString &directory)
    : m_journal(directory, QString::fromLatin1(JournalGenerator::TablePassword)),
      m_printer(std::bind_front(&KeptPrompts::error, &m_prompts), m_output), m_raw(directory),
      m_post(settings::defaultExpensePosts().value(1))
{
    m_journal.open();
    const QStringList names = JournalGenerator::accountNames();
    for (int slot = 1; slot <= int(names.size()); ++slot) {
        m_accounts.setName(slot, names.at(slot - 1));
        m_accounts.setOpeningText(slot, QStringLiteral("1500.00"));
        m_accounts.setBalances(slot, balances::calculSoldes(m_journal, names.at(slot - 1), 1500.0));
    }
    m_models.setModes(settings::defaultModes());
    m_models.setExpensePosts(settings::defaultExpensePosts());
    m_models.setIncomePosts(settings::defaultIncomePosts());
    m_models.setRates(currency::firstRunRates());
}

// setCurrentIndex does not emit activated, so the signal is emitted by hand to run the screen's
// handler. It then runs even when the entry was already current, which the repeated year choice of
// the statistics rounds relies on.
void ReportsBench::choose(const QWidget &screen, const char *list, const QString &text)
{
    QComboBox *combo = control<QComboBox>(screen, list);
    const int index = combo->findText(text, Qt::MatchExactly);
    expect(index >= 0, list, QStringLiteral("pas d'entrée %1").arg(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// qWaitForWindowActive waits a bounded time for activation, and the screen must also have raised
// no prompt while opening.
void ReportsBench::showScreen(QWidget &screen, const char *measure)
{
    screen.show();
    screen.activateWindow();
    expect(QTest::qWaitForWindowActive(&screen), measure, QStringLiteral("l'écran n'est pas devenu actif"));
    m_prompts.expectNone(measure);
}

void ReportsBench::measureStatementOpen()
{
    m_clock.set(StatementToday);
    const QString month = QStringLiteral("COMPTEBANCAIRE = ? AND DATEOPERATION >= ? AND DATEOPERATION <= ?");
    const QVariantList monthValues = {Account, iso(MonthFirst), iso(MonthLast)};
    // The targets are computed in plain SQL: the month's row count, the real balance from every
    // row, and the bank balance from cleared rows only. The global balance adds 1500 plus each
    // generated account's sum.
    const qint64 shown =
        m_raw.value(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE ") + month, monthValues).toLongLong();
    const QString real =
        formatAmount(1500.0 + rawSum(FullRule, QStringLiteral("COMPTEBANCAIRE = ?"), {Account}));
    const QString bank = formatAmount(
        1500.0 + rawSum(FullRule, QStringLiteral("COMPTEBANCAIRE = ? AND ENREGISTRE = 'E'"), {Account}));
    double global = 0.0;
    for (const QString &name : JournalGenerator::accountNames())
        global += 1500.0 + rawSum(FullRule, QStringLiteral("COMPTEBANCAIRE = ?"), {name});

    // A new screen for this measure, destroyed on return; it is opened once before the rounds.
    TReleve screen(m_accounts, m_journal, m_clock, m_prompts, m_help, m_printer);
    showScreen(screen, "statement_open");
    const QTableView *grid = control<QTableView>(screen, "DBGrid1");
    // Each round handles pending events, then times a direct call to FormActivate(). The check
    // wants June 2021 on the account, the month's rows with a current row, and all three balances
    // formatted as the SQL figures.
    const Side ours{
        [](int) { QApplication::processEvents(); }, [&](int) { screen.FormActivate(); },
        [&](int) {
            m_prompts.expectNone("statement_open");
            expect(screen.moisReleve() == MonthFirst.month() && screen.anneeReleve() == MonthFirst.year() &&
                       control<QComboBox>(screen, "ComboCompte")->currentText() == Account,
                   "statement_open",
                   QStringLiteral("le relevé n'est pas celui de %1 en juin 2021").arg(Account));
            expect(grid->model()->rowCount() == shown && grid->currentIndex().isValid(), "statement_open",
                   QStringLiteral("la grille ne montre pas les %1 opérations du mois").arg(shown));
            const QString shownReal = control<QLineEdit>(screen, "SoldeCompte")->text();
            const QString shownBank = control<QLineEdit>(screen, "SoldeBanque")->text();
            const QString shownGlobal = control<QLineEdit>(screen, "EdGlobal")->text();
            expect(shownReal == real && shownBank == bank && shownGlobal == formatAmount(global),
                   "statement_open",
                   QStringLiteral("soldes %1 / %2 / %3 au lieu de %4 / %5 / %6")
                       .arg(shownReal, shownBank, shownGlobal, real, bank, formatAmount(global)));
        }};
    double sink = 0;
    // The plain side reads the month's rows as a grid would, plus the account's two balances; it
    // leaves the global balance out.
    const Side plain{Untimed, [&](int) {
                         sink += rawMonthView(m_raw.database(), Account, MonthFirst, MonthLast);
                         sink += rawSum(FullRule, QStringLiteral("COMPTEBANCAIRE = ?"), {Account});
                         sink += rawSum(FullRule, QStringLiteral("COMPTEBANCAIRE = ? AND ENREGISTRE = 'E'"),
                                        {Account});
                     }};
    printLine("statement_open", pairedMediansMs(OpenRounds, ours, plain));
    // The never-true test keeps sink in use, so the plain reads are not dead work.
    if (sink == 0.12345)
        std::puts("");
}

void ReportsBench::measureStatementPdf()
{
    StatementData data;
    data.printedOn = StatementToday;
    data.monthName = QStringLiteral("JUIN");
    data.account = Account;
    // The balances are slot 1's, as the constructor computed them.
    data.realBalance = m_accounts.realBalance(1);
    data.realBalanceText = formatAmount(data.realBalance);
    data.bankBalanceText = formatAmount(m_accounts.bankBalance(1));
    // Every 2021 row of the account, cut to the first StatementRows. The last kept label must show
    // in both PDFs, which shows that the final row was printed.
    data.rows = m_journal.month(Account, QDate(2021, 1, 1), QDate(2021, 12, 31));
    expect(data.rows.size() >= std::size_t(StatementRows), "statement_pdf",
           QStringLiteral("%1 opérations seulement en 2021").arg(data.rows.size()));
    data.rows.resize(std::size_t(StatementRows));
    const QString lastLabel = data.rows.back().label;
    const StatementReport report(std::move(data));

    QTemporaryDir files;
    const QString oursPath = files.filePath(QStringLiteral("releve.pdf"));
    const QString plainPath = files.filePath(QStringLiteral("releve-simple.pdf"));
    int width = 0;
    int height = 0;
    {
        // A writer built and dropped here only to read the A4 page size, in device units, for the
        // trace.
        QPdfWriter writer(plainPath);
        preparePdf(writer);
        width = writer.width();
        height = writer.height();
    }
    // Traced once; the plain side replays exactly these steps, and both sides must show the same
    // page count.
    TraceCanvas trace(width, height);
    report.draw(trace);
    expect(trace.texts() >= StatementRows, "statement_pdf",
           QStringLiteral("%1 textes seulement tracés").arg(trace.texts()));
    const QStringList texts = {QStringLiteral("RELEVE DE JUIN"),
                               QStringLiteral("BILAN DES OPERATIONS DE JUIN"), lastLabel};

    // Each round's set-up removes the previous file, so a file left behind cannot pass the check.
    const auto remove = [&](const QString &path) { return [path](int) { QFile::remove(path); }; };
    const Side ours{remove(oursPath), [&](int) { drawOurs(oursPath, report); },
                    [&](int round) { expectPdf("statement_pdf", oursPath, round, trace.pages(), texts); }};
    const Side plain{
        remove(plainPath), [&](int) { drawPlain(plainPath, trace.steps()); },
        [&](int round) { expectPdf("statement_pdf (QPainter)", plainPath, round, trace.pages(), texts); }};
    printLine("statement_pdf", pairedMediansMs(PdfRounds, ours, plain));
}

void ReportsBench::measurePostDetail()
{
    m_clock.set(ReportsToday);
    const QString condition =
        QStringLiteral("POSTECONCERNE = ? AND DATEOPERATION >= ? AND DATEOPERATION <= ?");
    const QVariantList values = {m_post, iso(TenYearsFirst), iso(TenYearsLast)};
    // The post's count and cumulated amount over the ten years, from plain SQL, are the screen's
    // targets.
    const qint64 found =
        m_raw.value(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE ") + condition, values).toLongLong();
    const QString cumul = formatAmount(rawSum(FullRule, condition, values));
    expect(found > 0, "post_detail", QStringLiteral("aucune opération du poste %1").arg(m_post));

    TDetailPoste screen(m_accounts, m_models, m_journal, m_clock, m_prompts, m_help, m_printer);
    showScreen(screen, "post_detail");
    QCheckBox *all = control<QCheckBox>(screen, "CheckTous");
    // CheckTous is ticked if it is not, and every round's check wants it still ticked.
    if (!all->isChecked())
        all->click();
    choose(screen, "ListePosteDep", m_post);
    // Day and month entries are two digits, and years are their last two: 2016-12-01 gives 01, 12
    // and 16, and 2026-11-30 gives 30, 11 and 26.
    choose(screen, "BoxJourDeb", QStringLiteral("%1").arg(TenYearsFirst.day(), 2, 10, QLatin1Char('0')));
    choose(screen, "BoxMoisDeb", QStringLiteral("%1").arg(TenYearsFirst.month(), 2, 10, QLatin1Char('0')));
    choose(screen, "BoxAnneeDeb", QString::number(TenYearsFirst.year()).right(2));
    choose(screen, "BoxJourFin", QStringLiteral("%1").arg(TenYearsLast.day(), 2, 10, QLatin1Char('0')));
    choose(screen, "BoxMoisFin", QStringLiteral("%1").arg(TenYearsLast.month(), 2, 10, QLatin1Char('0')));
    choose(screen, "BoxAnneeFin", QString::number(TenYearsLast.year()).right(2));
    m_prompts.expectNone("post_detail");

    QTableView *grid = control<QTableView>(screen, "DBGrid1");
    QPushButton *search = control<QPushButton>(screen, "BtRecherche");
    const QLabel *amount = control<QLabel>(screen, "SoldePoste");
    // The plain side reads only as many rows as the screen's model fetches at first, in the same
    // order.
    const QString firstRows =
        QStringLiteral("SELECT * FROM BANQUE WHERE ") + condition +
        QStringLiteral(" ORDER BY DATEOPERATION, NUMOPERATION LIMIT %1").arg(JournalMonthModel::FetchSize);
    qint64 plainRows = 0;
    QString plainCumul;
    double sink = 0;
    // Ours: the click until the first screen of rows is painted. Raw: the SELECT of the rows a grid
    // window holds and the SELECT of the cumulated amount.
    const PairedMedians medians = pairedMediansMs(
        SearchRounds,
        {[] { QApplication::processEvents(); },
         [&] {
             search->click();
             grid->viewport()->repaint();
         },
         [&] {
             m_prompts.expectNone("post_detail");
             const int shown = grid->model()->rowCount();
             // The grid may hold only its first fetch, so any count from 1 to found passes; the
             // label must match the SQL cumul exactly.
             expect(all->isChecked() && shown > 0 && shown <= found && amount->text() == cumul, "post_detail",
                    QStringLiteral("%1 opérations pour %2 au lieu de %3 pour %4")
                        .arg(shown)
                        .arg(amount->text())
                        .arg(found)
                        .arg(cumul));
         }},
        {[] {},
         [&] {
             QSqlQuery rows = m_raw.execute(firstRows, values);
             plainRows = 0;
             while (rows.next()) {
                 sink +=
                     rows.value(7).toDouble() + rows.value(8).toDouble() + rows.value(5).toString().size();
                 ++plainRows;
             }
             plainCumul = formatAmount(rawSum(FullRule, condition, values));
         },
         [&] {
             // The row count must be found or one fetch, whichever is smaller, and the cumul must
             // be the same as the screen's.
             expect(plainRows == std::min<qint64>(found, JournalMonthModel::FetchSize) && plainCumul == cumul,
                    "post_detail (SQL)", QStringLiteral("%1 lignes lues").arg(plainRows));
         }});
    std::fprintf(stderr, "post detail: %lld operations of \"%s\" over ten years\n", found,
                 qPrintable(m_post));
    printLine("post_detail", medians);
    // The memory of the whole process once the first screen shows.
    printLine("post_detail_rss_mb", residentMegabytes());

    // Scrolled to the end, the grid holds every row of the period.
    grid->scrollToBottom();
    // Scrolling alone may leave rows unfetched, so fetchMore runs until the model reports none
    // left; the count must then equal found.
    while (grid->model()->canFetchMore({}))
        grid->model()->fetchMore({});
    expect(grid->model()->rowCount() == found, "post_detail",
           QStringLiteral("%1 opérations au bout de la liste au lieu de %2")
               .arg(grid->model()->rowCount())
               .arg(found));
    if (sink == 0.12345)
        std::puts("");
}

void ReportsBench::measureStatisticsYear()
{
    m_clock.set(ReportsToday);
    // The unsigned amount of a row: the expense when it is positive, otherwise the income, unlike
    // the signed FullRule.
    const QString rule = QStringLiteral("CASE WHEN DEPENSE > 0 THEN DEPENSE ELSE RECETTE END");
    // Sums of the post per month over one year. SUBSTR(DATEOPERATION, 6, 2) takes the month of an
    // ISO date, e.g. 2021-03-15 gives 03, and the groups are keyed by that text.
    const QString aggregate =
        QStringLiteral("SELECT SUBSTR(DATEOPERATION, 6, 2), TOTAL(%1) FROM BANQUE WHERE "
                       "POSTECONCERNE = ? AND DATEOPERATION >= ? AND DATEOPERATION <= ? "
                       "GROUP BY 1")
            .arg(rule);
    const QVariantList values = {m_post, iso(QDate(StatisticsYear, 1, 1)),
                                 iso(QDate(StatisticsYear, 12, 31))};
    const auto plainSums = [&] {
        std::array<double, 12> sums{};
        QSqlQuery months = m_raw.execute(aggregate, values);
        while (months.next()) {
            const int month = months.value(0).toInt();
            // Months come back as text and are placed by number; a month with no rows stays at 0.
            if (month >= 1 && month <= 12)
                sums[std::size_t(month - 1)] = months.value(1).toDouble();
        }
        return sums;
    };
    const std::array<double, 12> expected = plainSums();
    const auto expectSums = [&](const char *measure, const std::array<double, 12> &sums) {
        for (int month = 0; month < 12; ++month) {
            // Every month must have a positive expected sum, so an empty post or year fails rather
            // than matching zeros.
            expect(expected[std::size_t(month)] > 0 &&
                       sameAmount(sums[std::size_t(month)], expected[std::size_t(month)]),
                   measure,
                   QStringLiteral("mois %1 : %2 au lieu de %3")
                       .arg(month + 1)
                       .arg(sums[std::size_t(month)])
                       .arg(expected[std::size_t(month)]));
        }
    };

    TStatis screen(m_accounts, m_models, m_journal, m_clock, m_prompts, m_help, m_printer);
    showScreen(screen, "statistics_year");
    // The post is chosen once before the rounds. Each timed step picks the year, and the check
    // reads the sums the screen then holds.
    choose(screen, "ListePosteDep", m_post);
    const QString year = QString::number(StatisticsYear);
    const Side ours{[](int) { QApplication::processEvents(); },
                    [&](int) { choose(screen, "BoxAnnee", year); },
                    [&](int) {
                        m_prompts.expectNone("statistics_year");
                        expectSums("statistics_year", screen.shares().sums());
                        expect(control<QLabel>(screen, "Titre")->text().contains(m_post), "statistics_year",
                               QStringLiteral("le titre ne nomme pas le poste %1").arg(m_post));
                    }};
    std::array<double, 12> sums{};
    const Side plain{Untimed, [&](int) { sums = plainSums(); },
                     [&](int) { expectSums("statistics_year (SQL)", sums); }};
    printLine("statistics_year", pairedMediansMs(YearRounds, ours, plain));
}

} // namespace

// One bench over the given journal runs all four measures in order; each measure sets its own day
// on the shared clock.
void measureReports(const QString &directory)
{
    ReportsBench bench(directory);
    bench.measureStatementOpen();
    bench.measureStatementPdf();
    bench.measurePostDetail();
    bench.measureStatisticsYear();
}

} // namespace talvane::bench
