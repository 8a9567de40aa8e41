/*
 * Runs the post detail screen. The user chooses one account or all accounts, an expense or an
 * income post, and a start and an end date; RecherchePoste then asks the Journal for the post's
 * total and has the JournalMonthModel show the matching rows in the grid. Each activation reopens
 * the journal, resets both dates to today, refills the post lists and runs a search. The search
 * stores its period texts, selection and total in members, which BtImprimeClick turns into a
 * PostDetailPage whose rows are read again from the journal, a window at a time, while the
 * ReportPrinter draws the pages. Code that changes a control blocks its signals, so handlers
 * answer only the user.
 */
#include "ui/reports/TDetailPoste.h"

#include "core/Clock.h"
#include "core/Currency.h"
#include "core/Numbers.h"
#include "core/Periods.h"
#include "core/PostPeriod.h"
#include "core/ShellTexts.h"
#include "core/YearList.h"
#include "session/AccountBook.h"
#include "session/EnvironmentModels.h"
#include "session/Prompts.h"
#include "store/Journal.h"
#include "session/JournalMonthModel.h"
#include "ui/print/ReportOutput.h"
#include "ui/print/ReportPrinter.h"
#include "ui/reports/PostDetailReport.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ProgressRunner.h"
#include "ui/widgets/ScreenParts.h"

#include <QAbstractButton>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace talvane {

namespace {

// The post detail's year lists ended in 2010 before they followed the clock.
constexpr int OldLastYear = 2010;

// Rows read from the journal at a time by the printed list: a few pages' worth.
constexpr int PrintWindow = 500;

const QString PrintingProgress = QStringLiteral("Mise en page du détail par poste...");

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString GroupStyle = QStringLiteral("QGroupBox { color: white; font-weight: bold; }");
const QColor AmountGround(0, 128, 0);

QComboBox *list(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Selects an entry without any handler running: the handlers answer the user's choices only.
void select(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    // An index outside the list, such as -1 or one past the last entry, clears the choice instead
    // of keeping the previous one.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QString selectedText(const QComboBox *combo)
{
    // With no entry chosen, the result is an empty QString.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

} // namespace

TDetailPoste::TDetailPoste(AccountBook &accounts, EnvironmentModels &models, Journal &journal, Clock &clock,
                           Prompts &prompts, Help &help, ReportPrinter &printer, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_accounts(accounts), m_models(models), m_journal(journal),
      m_clock(clock), m_prompts(prompts), m_help(help), m_printer(printer),
      m_found(new JournalMonthModel(journal, this))
{
    setObjectName(QStringLiteral("DetailPoste"));
    setWindowTitle(QStringLiteral("Detail par poste"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setToolTip(QStringLiteral("Aide: F1"));

    // The status bar and the hint line must exist before buildControls, because buildControls adds
    // its hints to m_hintLine. connectHandlers needs the controls built.
    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);
    buildControls();
    connectHandlers();
    // This fills both year lists and records the last year. The refreshYearList inside selectToday
    // then returns early unless the clock's year has moved on.
    refreshYearList();
    selectToday();
}

TDetailPoste::~TDetailPoste() = default;

// ---- construction ----

void TDetailPoste::buildControls()
{
    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(24);
    choices->addWidget(accountArea());
    choices->addWidget(postArea());
    choices->addStretch(1);
    content->addLayout(choices);
    content->addWidget(periodArea());
    content->addWidget(gridArea(), 1);
    content->addWidget(amountArea());

    m_btImprime = screenButton(this, QStringLiteral("BtImprime"), QStringLiteral("Impression"));
    m_btRetour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_btImprime);
    buttons->addWidget(m_btRetour);
    buttons->addStretch(1);
    content->addLayout(buttons);

    // Hints and the tab chain come last because they use the pointers that the area builders above
    // have set.
    m_hintLine->addHint(m_checkTous, QStringLiteral("Recherche sur tous les comptes"));
    m_hintLine->addHint(m_btRecherche, QStringLiteral("Recherche des opérations du poste sur la période"));
    m_hintLine->addHint(m_btImprime, QStringLiteral("Impression de la liste des opérations"));
    m_hintLine->addHint(m_btRetour, QStringLiteral("Retour au Menu précédent"));

    chainTabOrder({m_comboCompte, m_checkTous, m_butStatDep, m_butStatRec, m_listePosteDep, m_listePostesRec,
                   m_boxJourDeb, m_boxMoisDeb, m_boxAnneeDeb, m_boxJourFin, m_boxMoisFin, m_boxAnneeFin,
                   m_btRecherche, m_grid, m_btImprime, m_btRetour});
}

QWidget *TDetailPoste::accountArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_comboCompte = list(area, QStringLiteral("ComboCompte"));
    // The combo shows AccountBook's account model itself, so its entries follow that model.
    m_comboCompte->setModel(m_accounts.accountList());
    m_comboCompte->setMinimumWidth(160);
    m_checkTous = new QCheckBox(QStringLiteral("&Tous les comptes"), area);
    m_checkTous->setObjectName(QStringLiteral("CheckTous"));
    captionOverBands(m_checkTous);
    grid->addWidget(bandLabel(area, QStringLiteral("LabCompte"), QStringLiteral("Compte &bancaire"),
                              LabelStyle, m_comboCompte),
                    0, 0);
    grid->addWidget(m_comboCompte, 1, 0);
    grid->addWidget(m_checkTous, 2, 0);
    return area;
}

QWidget *TDetailPoste::postArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);

    m_butStat = new QGroupBox(QStringLiteral("Poste"), area);
    m_butStat->setObjectName(QStringLiteral("ButStat"));
    m_butStat->setStyleSheet(GroupStyle);
    m_butStatDep = new QRadioButton(QStringLiteral("&Dépense"), m_butStat);
    m_butStatDep->setObjectName(QStringLiteral("ButStatDep"));
    m_butStatRec = new QRadioButton(QStringLiteral("&Recette"), m_butStat);
    m_butStatRec->setObjectName(QStringLiteral("ButStatRec"));
    // Dépense starts checked, so post() reads the expense list until the user picks an income
    // post.
    setCheckedQuietly(m_butStatDep, true);
    captionOverBands(m_butStatDep);
    captionOverBands(m_butStatRec);
    auto *choice = new QVBoxLayout(m_butStat);
    choice->addWidget(m_butStatDep);
    choice->addWidget(m_butStatRec);

    m_listePosteDep = list(area, QStringLiteral("ListePosteDep"));
    m_listePostesRec = list(area, QStringLiteral("ListePostesRec"));
    for (QComboBox *posts : {m_listePosteDep, m_listePostesRec})
        posts->setMinimumWidth(200);
    grid->addWidget(m_butStat, 0, 0, 2, 1);
    grid->addWidget(bandLabel(area, QStringLiteral("LabPosteDep"), QStringLiteral("Postes de dé&pense"),
                              LabelStyle, m_listePosteDep),
                    0, 1);
    grid->addWidget(m_listePosteDep, 1, 1);
    grid->addWidget(bandLabel(area, QStringLiteral("LabPostesRec"), QStringLiteral("Postes de re&cette"),
                              LabelStyle, m_listePostesRec),
                    0, 2);
    grid->addWidget(m_listePostesRec, 1, 2);
    return area;
}

QGroupBox *TDetailPoste::dateGroup(const QString &name, const QString &title, const QString &suffix,
                                   QComboBox *&day, QComboBox *&month, QComboBox *&year)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(name);
    group->setStyleSheet(GroupStyle);
    day = list(group, QStringLiteral("BoxJour") + suffix);
    // Every month gets 31 days. Only indexes are read later (index 0 is day 1), and searchPeriod
    // decides whether a date such as 31/02 is refused as impossible.
    day->addItems(twoDigitNumbers(31));
    month = list(group, QStringLiteral("BoxMois") + suffix);
    month->addItems(twoDigitNumbers(12));
    year = list(group, QStringLiteral("BoxAnnee") + suffix);
    auto *grid = new QGridLayout(group);
    const QString partNames[] = {QStringLiteral("Jour"), QStringLiteral("Mois"), QStringLiteral("Année")};
    QComboBox *const boxes[] = {day, month, year};
    for (int column = 0; column < 3; ++column) {
        // Label names join the part and the suffix; for example, "Jour" and "Deb" give
        // "LabJourDeb".
        grid->addWidget(bandLabel(group, QStringLiteral("Lab%1%2").arg(partNames[column], suffix),
                                  partNames[column], LabelStyle, boxes[column]),
                        0, column);
        grid->addWidget(boxes[column], 1, column);
        // Both groups have a "Jour", a "Mois" and an "Année": the group tells them apart.
        const QString accessible = QStringLiteral("%1 de la %2").arg(partNames[column], title.toLower());
        boxes[column]->setAccessibleName(accessible);
        // Its open list is read under the same name.
        boxes[column]->view()->setAccessibleName(accessible);
    }
    return group;
}

QWidget *TDetailPoste::periodArea()
{
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(dateGroup(QStringLiteral("GroupDebut"), QStringLiteral("Date de début"),
                             QStringLiteral("Deb"), m_boxJourDeb, m_boxMoisDeb, m_boxAnneeDeb));
    row->addWidget(dateGroup(QStringLiteral("GroupFin"), QStringLiteral("Date de fin"), QStringLiteral("Fin"),
                             m_boxJourFin, m_boxMoisFin, m_boxAnneeFin));
    m_btRecherche =
        screenButton(area, QStringLiteral("BtRecherche"), QStringLiteral("Lancement de la recherche"));
    // The button is made 24 px wider than its size hint.
    m_btRecherche->setMinimumWidth(m_btRecherche->sizeHint().width() + 24);
    row->addWidget(m_btRecherche, 0, Qt::AlignBottom);
    row->addStretch(1);
    return area;
}

QWidget *TDetailPoste::gridArea()
{
    m_grid = operationsGrid(this, m_found, QStringLiteral("Opérations du poste"));
    return m_grid;
}

QWidget *TDetailPoste::amountArea()
{
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_soldePoste = new QLabel(area);
    m_soldePoste->setObjectName(QStringLiteral("SoldePoste"));
    m_soldePoste->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; padding: 2px 8px;")
            .arg(AmountGround.name()));
    m_soldePoste->setMinimumWidth(160);
    m_soldePoste->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labMonnaie = new QLabel(area);
    m_labMonnaie->setObjectName(QStringLiteral("LabMonnaie"));
    m_labMonnaie->setStyleSheet(QStringLiteral("background: transparent; ") + LabelStyle);
    row->addStretch(1);
    row->addWidget(bandLabel(area, QStringLiteral("LabCumul"), QStringLiteral("Montant cumulé :"), LabelStyle,
                             m_soldePoste));
    row->addWidget(m_soldePoste);
    row->addWidget(m_labMonnaie);
    return area;
}

void TDetailPoste::connectHandlers()
{
    // Every handler, Escape included, is wrapped by guardedSlot with the prompts and this window.
    const auto handle = [this](void (TDetailPoste::*handler)()) {
        return guardedSlot(m_prompts, this, handler);
    };
    // User actions only: code that selects an entry or ticks a box (quietly) runs no handler.
    connect(m_checkTous, &QCheckBox::toggled, this, handle(&TDetailPoste::CheckTousClick));
    connect(m_comboCompte, &QComboBox::activated, this, handle(&TDetailPoste::ComboCompteChange));
    connect(m_listePosteDep, &QComboBox::activated, this, handle(&TDetailPoste::ListePosteDepClick));
    connect(m_listePostesRec, &QComboBox::activated, this, handle(&TDetailPoste::ListePostesRecClick));
    connect(m_btRecherche, &QPushButton::clicked, this, handle(&TDetailPoste::RecherchePoste));
    connect(m_btImprime, &QPushButton::clicked, this, handle(&TDetailPoste::BtImprimeClick));
    connect(m_btRetour, &QPushButton::clicked, this, handle(&TDetailPoste::BtRetourClick));
    // Escape does the same as the "Retour" button.
    returnOnEscape(this, handle(&TDetailPoste::BtRetourClick));
    // Told once the grid is done scrolling: a message box inside its fetching would re-enter it.
    connect(
        m_found, &JournalMonthModel::readFailed, this,
        [this](const QString &message) { m_prompts.error(shell::applicationTitle(), message); },
        Qt::QueuedConnection);
}

// ---- activation ----

void TDetailPoste::activatedAfterShow()
{
    FormActivate();
}

void TDetailPoste::FormActivate()
{
    // activate runs under guarded with the prompts, in the same way as the handlers.
    guarded(m_prompts, [this] { activate(); });
}

void TDetailPoste::activate()
{
    BusyCursor busy;
    // The journal is opened on every activation before anything is read; the search at the end of
    // this method reads from it.
    m_journal.open();
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        // Only on the first activation, the first account is chosen if none is chosen and "all
        // accounts" is not ticked. Later activations keep the user's account choice.
        if (m_comboCompte->currentIndex() < 0 && !m_checkTous->isChecked())
            select(m_comboCompte, 0);
    }
    // The currency word is refreshed on each activation from AccountBook's current currency.
    m_labMonnaie->setText(m_accounts.currency().word());
    // Both dates are reset to today and the posts are refilled with their first entries chosen.
    // The radio buttons are left as they were, so the search below uses today's single day for the
    // first post of the ticked kind.
    selectToday();
    refillPosts();
    showCaptionedFigure(m_soldePoste, QString());
    RecherchePoste();
}

void TDetailPoste::refreshYearList()
{
    // The last year comes from today's date and OldLastYear. The lists are refilled only when that
    // year changes.
    const int last = years::lastYear(m_clock.today(), OldLastYear);
    if (last == m_yearListEnd)
        return;
    // Both year lists get the same items, and the year already chosen is kept where the new list
    // still holds it.
    for (QComboBox *year : {m_boxAnneeDeb, m_boxAnneeFin})
        refillKeepingChoice(year, years::twoDigitItems(last));
    m_yearListEnd = last;
}

void TDetailPoste::selectToday()
{
    const QDate today = m_clock.today();
    refreshYearList();
    for (QComboBox *day : {m_boxJourDeb, m_boxJourFin})
        select(day, today.day() - 1);
    for (QComboBox *month : {m_boxMoisDeb, m_boxMoisFin})
        select(month, today.month() - 1);
    for (QComboBox *year : {m_boxAnneeDeb, m_boxAnneeFin})
        select(year, years::indexOf(today.year()));
}

void TDetailPoste::refillPosts()
{
    const auto refill = [](QComboBox *posts, const QStringList &names) {
        const QSignalBlocker quiet(posts);
        posts->clear();
        posts->addItems(names);
        // An empty list is left with index -1, so post() then yields an empty name.
        posts->setCurrentIndex(names.isEmpty() ? -1 : 0);
    };
    refill(m_listePosteDep, m_models.expensePostList());
    refill(m_listePostesRec, m_models.incomePostList());
}

// ---- the search ----

void TDetailPoste::RecherchePoste()
{
    // Only indexes are passed, with -1 standing for an empty choice; searchPeriod turns them into
    // dates, texts and any refusal.
    const postdetail::SearchPeriod period = postdetail::searchPeriod(
        {m_boxJourDeb->currentIndex(), m_boxMoisDeb->currentIndex(), m_boxAnneeDeb->currentIndex(),
         m_boxJourFin->currentIndex(), m_boxMoisFin->currentIndex(), m_boxAnneeFin->currentIndex()});
    // Kept even when refused: the printed list then shows the period asked for over the last rows found.
    m_dateDebut = period.startText;
    m_dateFin = period.endText;
    // Both refusals return before the grid, the total or m_searched are touched, so the previous
    // results stay on screen. Only the message kind differs: information for an end before the
    // start, error for an impossible date.
    switch (period.refusal) {
    case postdetail::SearchPeriod::Refusal::None:
        break;
    case postdetail::SearchPeriod::Refusal::EndBeforeStart:
        m_prompts.information(shell::applicationTitle(), period.message);
        return;
    case postdetail::SearchPeriod::Refusal::ImpossibleDate:
        m_prompts.error(shell::applicationTitle(), period.message);
        return;
    }

    BusyCursor busy;
    PostSelection selection;
    selection.post = post();
    selection.from = period.start;
    selection.to = period.end;
    // When "all accounts" is ticked, the account is left unset in the selection.
    if (!m_checkTous->isChecked())
        selection.account = selectedText(m_comboCompte);
    // The sum of every row by the store, the rows a window at a time: a period of ten years shows at once.
    const double cumul = m_journal.postTotal(selection.post, selection.from, selection.to, selection.account);
    m_found->showPostRows(selection);
    // The selection and the total are stored only after both journal reads have returned, so a
    // read that throws leaves the previous ones in place.
    m_searched = selection;
    m_cumul = cumul;
    showCaptionedFigure(m_soldePoste, formatAmount(cumul));
    // A grid with rows always has a current row: screen readers need one.
    if (m_found->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
}

// ---- handlers ----

void TDetailPoste::CheckTousClick()
{
    // Ticking the box clears the account choice. Unticking it chooses the first account, not the
    // one chosen before.
    select(m_comboCompte, m_checkTous->isChecked() ? -1 : 0);
}

void TDetailPoste::ComboCompteChange()
{
    // Ticking off the box runs no handler: the account just chosen stays chosen.
    setCheckedQuietly(m_checkTous, false);
}

void TDetailPoste::ListePosteDepClick()
{
    // Choosing from a post list ticks that list's radio button, so post() follows the list the
    // user used last.
    setCheckedQuietly(m_butStatDep, true);
}

void TDetailPoste::ListePostesRecClick()
{
    setCheckedQuietly(m_butStatRec, true);
}

void TDetailPoste::BtImprimeClick()
{
    PostDetailPage page;
    page.startText = m_dateDebut;
    page.endText = m_dateFin;
    page.post = post();
    // The account is read from the combo as it stands now. It is nullopt when no account is
    // chosen, which ticking "all accounts" causes.
    page.account = selectedAccount();
    page.cumul = m_cumul;
    // This is the amount's text as last shown: the last search's formatted total, or blank right
    // after an activation whose search was refused.
    page.cumulText = m_soldePoste->text();
    page.euro = m_accounts.currency().isEuro();
    // Before the first search there are no rows to print.
    if (m_searched.from.isValid()) {
        // The init-capture copies m_searched, so a later search does not change the rows of a
        // report that a preview draws again. Each window resumes after the given row's date and
        // number, with a missing number taken as 0.
        page.rows = [this, selection = m_searched](const Operation *after) {
            return m_journal.postRows(
                selection,
                after ? std::optional<RowKey>(RowKey{after->date, after->number.value_or(0)}) : std::nullopt,
                PrintWindow);
        };
    }
    const PostDetailReport report(std::move(page));
    const QDate from = m_searched.from;
    // The day count includes both ends: a search from 1 March to 31 March gives 30 + 1 = 31.
    // Before any search it is 1, so the progress range is never empty.
    const qint64 days = from.isValid() ? from.daysTo(m_searched.to) + 1 : 1;
    m_printer.print(m_btImprime, QStringLiteral("Détail par poste"), [&](PrintCanvas &canvas) {
        // Page after page, with the progress of the dates printed and a cancel that abandons the pages.
        const bool drawn = runWithProgress(this, PrintingProgress, [&](const ProgressFunction &progress) {
            progress(0, days);
            report.draw(canvas, [&](const Operation &lastRow) {
                // Progress is the number of days from the start to the date of each full page's
                // last row: with a last row on 10 March, that is 10 of 31. A false return from
                // progress throws PrintCancelled, which stops the drawing, and
                // ReportPrinter::print then returns false without an error message.
                if (!progress(from.daysTo(lastRow.date) + 1, days))
                    throw PrintCancelled();
            });
            return true;
        });
        // A false result from runWithProgress is turned into the same PrintCancelled, so it also
        // ends the job without a failure message.
        if (!drawn)
            throw PrintCancelled();
    });
}

void TDetailPoste::BtRetourClick()
{
    // The operations menu that opened the screen is still open underneath.
    hide();
}

QString TDetailPoste::post() const
{
    // The post comes from the list whose radio button is ticked; an empty list gives an empty
    // name.
    return selectedText(m_butStatDep->isChecked() ? m_listePosteDep : m_listePostesRec);
}

std::optional<QString> TDetailPoste::selectedAccount() const
{
    // No chosen account, which includes an empty account list, gives nullopt.
    if (m_comboCompte->currentIndex() < 0)
        return std::nullopt;
    return m_comboCompte->currentText();
}

} // namespace talvane
