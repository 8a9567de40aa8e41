/*
 * Shows the monthly sums of the journal for one expense or income post in one year as a chart,
 * with their yearly cumul, and prints that page. activate opens the journal, fills the year list
 * and selects today's year, refills both post lists and starts on the expense side. Every handler
 * ends in TraceHistogramme, which asks the journal for the chosen post's monthly sums and gives
 * the result to both the chart and the cumul label. Three fields tie the steps together:
 * m_estDepense says which list chosenPost reads, m_anneeStat is the year queried, and m_shares
 * keeps the last result, which printing reuses.
 */
#include "ui/reports/TStatis.h"

#include "core/Clock.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/ShellTexts.h"
#include "core/YearList.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "store/Journal.h"
#include "ui/print/ReportPrinter.h"
#include "ui/reports/StatisticsChart.h"
#include "ui/reports/StatisticsReport.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace talvane {

namespace {

// The year list ended in 2020 before it followed the clock.
constexpr int OldLastYear = 2020;

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString TitleStyle = QStringLiteral("color: yellow; font-weight: bold; font-size: 14pt;");
const QString AmountStyle = QStringLiteral("color: white; font-weight: bold; font-size: 14pt;");

// Post lists are at least 200 pixels wide; the year list is narrowed to 90 pixels after it is
// created.
QComboBox *list(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(200);
    return combo;
}

// Selects an entry without any handler running: the handlers answer the user's choices only.
void select(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    // An index at or past the end clears the selection; -1 also ends with no selection.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

void refill(QComboBox *combo, const QStringList &items)
{
    // The list is rebuilt with its signals blocked, so no activated handler runs; it starts on its
    // first entry, or on none when the list is empty.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

QString shownText(const QComboBox *combo)
{
    // With no selection, as with an empty post list, this gives an empty text; the title, the
    // journal query and the printed page all read their post through here.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

} // namespace

TStatis::TStatis(AccountBook &accounts, EnvironmentModels &models, Journal &journal, Clock &clock,
                 Prompts &prompts, Help &help, ReportPrinter &printer, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_accounts(accounts), m_models(models), m_journal(journal),
      m_clock(clock), m_prompts(prompts), m_help(help), m_printer(printer)
{
    setObjectName(QStringLiteral("Statis"));
    setWindowTitle(QStringLiteral("Statistiques sur les dépenses et les recettes"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setToolTip(QStringLiteral("Aide: F1"));

    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);
    buildControls();
    connectHandlers();
    // Fills the year list before the first opening; m_yearListEnd starts at 0, so this first call
    // builds the entries.
    refreshYearList();
}

TStatis::~TStatis() = default;

// ---- construction ----

void TStatis::buildControls()
{
    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(12);

    m_butStat = new QGroupBox(this);
    m_butStat->setObjectName(QStringLiteral("ButStat"));
    m_butStat->setAccessibleName(QStringLiteral("Type de poste"));
    m_butStatDep = new QRadioButton(QStringLiteral("Dépense"), m_butStat);
    m_butStatDep->setObjectName(QStringLiteral("ButStatDep"));
    m_butStatRec = new QRadioButton(QStringLiteral("Recette"), m_butStat);
    m_butStatRec->setObjectName(QStringLiteral("ButStatRec"));
    // Expense starts checked, the same side that activate chooses on each opening.
    setCheckedQuietly(m_butStatDep, true);
    captionOverBands(m_butStatDep);
    captionOverBands(m_butStatRec);
    auto *choice = new QHBoxLayout(m_butStat);
    choice->addWidget(m_butStatDep);
    choice->addWidget(m_butStatRec);

    m_listePosteDep = list(this, QStringLiteral("ListePosteDep"));
    m_listePostesRec = list(this, QStringLiteral("ListePostesRec"));
    m_boxAnnee = list(this, QStringLiteral("BoxAnnee"));
    m_boxAnnee->setMinimumWidth(90);

    const auto labelled = [this](const char *name, const char *text, QWidget *buddy) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(
            bandLabel(this, QString::fromLatin1(name), QString::fromUtf8(text), LabelStyle, buddy));
        column->addWidget(buddy);
        return column;
    };
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_butStat, 0, Qt::AlignBottom);
    top->addLayout(labelled("LabelDep", "&Poste de dépense", m_listePosteDep));
    top->addLayout(labelled("LabelRec", "Poste de r&ecette", m_listePostesRec));
    top->addLayout(labelled("LabelAnnee", "&Année", m_boxAnnee));
    top->addStretch(1);
    content->addLayout(top);

    // The title starts with an empty post name and is rewritten whenever a post list is chosen.
    m_titre = bandLabel(this, QStringLiteral("Titre"), stats::titleFor(QString()), TitleStyle);
    m_titre->setAlignment(Qt::AlignCenter);
    content->addWidget(m_titre);

    m_chart = new StatisticsChart(this);
    m_lbCumul = bandLabel(this, QStringLiteral("LbCumul"), formatAmount(0.0), AmountStyle);
    m_labMonnaie = bandLabel(this, QStringLiteral("LabMonnaie"), QStringLiteral("FRANC"), LabelStyle);
    auto *cumul = new QVBoxLayout;
    cumul->setSpacing(6);
    cumul->addStretch(1);
    cumul->addWidget(bandLabel(this, QStringLiteral("LabelCumul"), QStringLiteral("Cumul du poste:"),
                               LabelStyle, m_lbCumul));
    // The cumul starts at zero, shown through the same call that CalculMensuel uses for each new
    // total.
    showCaptionedFigure(m_lbCumul, m_lbCumul->text());
    cumul->addWidget(m_lbCumul);
    cumul->addWidget(m_labMonnaie);
    cumul->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(32);
    middle->addStretch(1);
    middle->addWidget(m_chart);
    middle->addLayout(cumul);
    middle->addStretch(1);
    content->addLayout(middle);
    content->addStretch(1);

    m_imprime = screenButton(this, QStringLiteral("BtImprime"), QStringLiteral("Impression"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_imprime);
    buttons->addWidget(m_retour);
    buttons->addStretch(1);
    content->addLayout(buttons);

    m_hintLine->addHint(m_boxAnnee, QStringLiteral("Année choisie"));

    chainTabOrder(
        {m_butStatDep, m_butStatRec, m_listePosteDep, m_listePostesRec, m_boxAnnee, m_imprime, m_retour});
}

void TStatis::connectHandlers()
{
    const auto handle = [this](void (TStatis::*handler)()) { return guardedSlot(m_prompts, this, handler); };
    // The choice made, by a click, the keyboard or a screen reader; code chooses quietly.
    connect(m_butStatDep, &QRadioButton::toggled, this, [this](bool chosen) {
        // Checking one radio unchecks the other, which also emits toggled(false); only the button
        // that becomes checked runs ButStatClick, so each choice runs it once.
        if (chosen)
            guarded(m_prompts, [this] { ButStatClick(false); });
    });
    connect(m_butStatRec, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            guarded(m_prompts, [this] { ButStatClick(true); });
    });
    // The lists answer the user's choices only: code selecting an entry runs no handler.
    connect(m_listePosteDep, &QComboBox::activated, this, handle(&TStatis::ListePosteDepChange));
    connect(m_listePostesRec, &QComboBox::activated, this, handle(&TStatis::ListePostesRecChange));
    connect(m_boxAnnee, &QComboBox::activated, this, handle(&TStatis::BoxAnneeChange));
    connect(m_imprime, &QPushButton::clicked, this, handle(&TStatis::BtImprimeClick));
    connect(m_retour, &QPushButton::clicked, this, handle(&TStatis::BtRetourClick));
    returnOnEscape(this, handle(&TStatis::BtRetourClick));
}

// ---- activation ----

void TStatis::activatedAfterShow()
{
    FormActivate();
}

void TStatis::FormActivate()
{
    guarded(m_prompts, [this] { activate(); });
}

void TStatis::activate()
{
    // The journal is opened before any sums are asked of it.
    m_journal.open();
    m_labMonnaie->setText(m_accounts.currency().word());
    // The year list is refreshed before today's year is selected, so a year that has just begun
    // already has its entry.
    refreshYearList();
    select(m_boxAnnee, years::indexOf(m_clock.today().year()));
    // Both post lists are refilled from the environment's post lists on each opening, and each
    // starts on its first post.
    refill(m_listePosteDep, m_models.expensePostList());
    refill(m_listePostesRec, m_models.incomePostList());
    // The year is read before the first chart, because the journal query needs it.
    readChosenYear();
    // Each opening starts on the expense side, whatever side was shown before.
    chooseExpenseList();
    TraceHistogramme();
}

void TStatis::refreshYearList()
{
    const int last = years::lastYear(m_clock.today(), OldLastYear);
    if (last == m_yearListEnd)
        return;
    refillKeepingChoice(m_boxAnnee, years::fourDigitItems(last));
    m_yearListEnd = last;
}

void TStatis::readChosenYear()
{
    // The whole year chosen: its last two digits alone would read 1996 to 1999 as 2096 to 2099.
    if (m_boxAnnee->currentIndex() >= 0)
        m_anneeStat = years::yearAt(m_boxAnnee->currentIndex());
}

// ---- handlers ----

void TStatis::ButStatClick(bool recette)
{
    if (recette)
        chooseIncomeList();
    else
        chooseExpenseList();
    TraceHistogramme();
}

void TStatis::ListePosteDepChange()
{
    chooseExpenseList();
    TraceHistogramme();
}

void TStatis::ListePostesRecChange()
{
    chooseIncomeList();
    TraceHistogramme();
}

void TStatis::BoxAnneeChange()
{
    readChosenYear();
    // After a new year is read, the chart is drawn again on the expense side, whichever side was
    // shown before.
    chooseExpenseList();
    TraceHistogramme();
}

void TStatis::BtImprimeClick()
{
    // The sums are those on screen; the post and the year are read from the lists now.
    const StatisticsReport page(
        StatisticsPage{m_clock.today(), chosenPost(), shownText(m_boxAnnee), m_shares});
    // This print is given no job title.
    m_printer.print(m_imprime, QString(), [&page](PrintCanvas &canvas) { page.draw(canvas); });
}

void TStatis::BtRetourClick()
{
    // The journal stays open: the other screens of the program share it.
    hide();
}

// ---- computation ----

void TStatis::chooseExpenseList()
{
    m_estDepense = true;
    // The radio is set to match the list chosen, so picking a post from the expense list checks
    // Dépense.
    setCheckedQuietly(m_butStatDep, true);
    m_titre->setText(stats::titleFor(shownText(m_listePosteDep)));
}

void TStatis::chooseIncomeList()
{
    m_estDepense = false;
    setCheckedQuietly(m_butStatRec, true);
    m_titre->setText(stats::titleFor(shownText(m_listePostesRec)));
}

void TStatis::TraceHistogramme()
{
    // The sums are computed first, so the chart and the cumul label show the same m_shares.
    CalculMensuel();
    m_chart->setShares(m_shares);
}

void TStatis::CalculMensuel()
{
    // The journal's monthly sums for the chosen post and year become the shares, and their total
    // is written as the cumul.
    m_shares = stats::MonthlyShares(m_journal.monthlySums(chosenPost(), m_anneeStat));
    showCaptionedFigure(m_lbCumul, formatAmount(m_shares.total()));
}

QString TStatis::chosenPost() const
{
    // Reads the list that m_estDepense points to; a list with no selection gives an empty post.
    return shownText(m_estDepense ? m_listePosteDep : m_listePostesRec);
}

} // namespace talvane
