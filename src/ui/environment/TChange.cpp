/*
 * Shows one rate box per foreign currency, in two halves of a grid, and a boxed, read-only row for
 * the euro. Each box reads its rate from the environment models, and each typed edit goes straight
 * back into the same model row. The model's dataChanged and modelReset signals redraw all the
 * boxes. The currency with id n keeps its box at m_rates[n - 1] and its rate at model row n - 1,
 * while its labels come from currency::table()[n].
 */
#include "ui/environment/TChange.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/ScreenParts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace talvane {

namespace {

// Minimum widths for the three columns. Both halves and the euro panel use them, so that the
// panel's columns line up with the rows above it.
constexpr int CountryWidth = 150;
constexpr int QuantityWidth = 110;
constexpr int RateWidth = 120;

const QString LabelStyle = QStringLiteral("color: white; font-size: 12pt; font-weight: bold;");
const QString HeadStyle =
    QStringLiteral("color: yellow; font-size: 12pt; font-weight: bold; text-decoration: underline;");

QString quantityText(const currency::Info &info)
{
    // The quantity followed by the currency code: a quantity of 100 gives "100 " and then the
    // code.
    return QStringLiteral("%1 %2").arg(info.quantity).arg(QLatin1String(info.code));
}

QLineEdit *rateEdit(QWidget *parent, const currency::Info &info)
{
    // The object name is "Ed" followed by the currency code, so each box can be found by its
    // currency.
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Ed") + QLatin1String(info.code));
    box->setAccessibleName(QStringLiteral("Francs pour ") + quantityText(info));
    box->setFixedWidth(RateWidth);
    return box;
}

void fixColumns(QGridLayout *grid)
{
    // The same minimums go to every grid of this screen. The euro panel is a grid of its own
    // inside a frame, so its columns would otherwise be sized apart from the half it sits under.
    grid->setColumnMinimumWidth(0, CountryWidth);
    grid->setColumnMinimumWidth(1, QuantityWidth);
    grid->setColumnMinimumWidth(2, RateWidth);
}

} // namespace

TChange::TChange(EnvironmentModels &models, Prompts &prompts, QWidget *parent)
    : BandedWindow(BandScheme::Green, parent), m_models(models), m_prompts(prompts)
{
    setObjectName(QStringLiteral("Change"));
    setWindowTitle(QStringLiteral("Taux de Change"));
    setWindowFlags(Qt::Window);

    QStatusBar *statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, statusBar, shell::titleLine());

    QVBoxLayout *content = contentAboveStatusBar(this, statusBar);
    content->setContentsMargins(40, 24, 40, 16);
    content->setSpacing(16);

    QLabel *title = screenHeading(this, QStringLiteral("LabTitre"),
                                  QStringLiteral("TAUX DE CHANGE DE DIFFERENTES MONNAIES"), 22);
    title->setAlignment(Qt::AlignCenter);
    content->addWidget(title);
    content->addStretch(1);

    auto *halves = new QHBoxLayout;
    halves->setSpacing(60);
    halves->addStretch(1);
    // Left half: ids 1 to 9, in grid rows 1 to 9 below the heading row.
    halves->addLayout(half(QStringLiteral("1"), 1, 9));
    // Right half: ids 10 up to currency::ForeignCount. Id 10 lands in grid row 1, in box
    // m_rates[9] and at model row 9.
    QGridLayout *right = half(QStringLiteral("2"), 10, currency::ForeignCount);
    // The panel goes in the row after the last currency row and spans the three columns.
    right->addWidget(euroPanel(), right->rowCount(), 0, 1, 3);
    halves->addLayout(right);
    halves->addStretch(1);
    content->addLayout(halves);
    content->addStretch(1);

    // The caption is a glyph: the accessible name says what it does.
    auto *retour = new QPushButton(QStringLiteral("◄"), this);
    retour->setObjectName(QStringLiteral("BtRetour"));
    retour->setAccessibleName(QStringLiteral("Retour"));
    retour->setToolTip(QStringLiteral("Retour au menu principal"));
    retour->setMinimumSize(80, 40);
    retour->setStyleSheet(QStringLiteral("font-size: 18pt;"));
    m_hintLine->addHint(retour, QStringLiteral("Retour au menu principal"));
    connect(retour, &QPushButton::clicked, this, &TChange::BtRetourClick);
    content->addWidget(retour, 0, Qt::AlignHCenter);

    // Every row is redrawn, whichever rows the signal names.
    connect(m_models.rates(), &QAbstractItemModel::dataChanged, this, &TChange::showRates);
    connect(m_models.rates(), &QAbstractItemModel::modelReset, this, &TChange::showRates);
    // The first fill; later ones come from the two signals.
    showRates();
}

QGridLayout *TChange::half(const QString &suffix, int firstId, int lastId)
{
    auto *grid = new QGridLayout;
    // The euro's panel makes the right half taller: both halves start at the same height.
    grid->setAlignment(Qt::AlignTop);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    fixColumns(grid);
    // Heading names end in the half's suffix ("1" or "2"), so the two halves' labels keep distinct
    // object names.
    grid->addWidget(bandLabel(this, QStringLiteral("LabPays") + suffix, QStringLiteral("PAYS"), HeadStyle), 0,
                    0);
    grid->addWidget(
        bandLabel(this, QStringLiteral("LabDevises") + suffix, QStringLiteral("DEVISES"), HeadStyle), 0, 1);
    grid->addWidget(
        bandLabel(this, QStringLiteral("LabFrancs") + suffix, QStringLiteral("FRANCS"), HeadStyle), 0, 2);
    for (int id = firstId; id <= lastId; ++id)
        addRow(grid, id - firstId + 1, id);
    return grid;
}

void TChange::addRow(QGridLayout *grid, int row, int id)
{
    const currency::Info &info = currency::table()[std::size_t(id)];
    const QString code = QLatin1String(info.code);
    QLineEdit *box = rateEdit(this, info);
    // Letters become capitals as they are typed; no typing limit, so that whatever the settings file
    // held is shown whole and can be corrected.
    CapitalsValidator::install(box);
    // textEdited fires for typing only, not for setText. The redraw in showRates therefore does
    // not write back into the model.
    connect(box, &QLineEdit::textEdited, this,
            [this, id](const QString &text) { m_models.setRate(id - 1, text); });
    m_rates[std::size_t(id - 1)] = box;

    QLabel *country =
        bandLabel(this, QStringLiteral("LabPays") + code, QString::fromUtf8(info.country), LabelStyle, box);
    QLabel *quantity = bandLabel(this, QStringLiteral("Lab") + code, quantityText(info), LabelStyle, box);
    quantity->setToolTip(QString::fromUtf8(info.listItem));
    m_hintLine->addHint(quantity, QString::fromUtf8(info.listItem));

    grid->addWidget(country, row, 0);
    grid->addWidget(quantity, row, 1);
    grid->addWidget(box, row, 2);
}

QWidget *TChange::euroPanel()
{
    const currency::Info &info = currency::table()[currency::Euro];
    // The euro's rate is fixed by law: its row is shown, never edited.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelEuro"));
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(
        QStringLiteral("QFrame#PanelEuro { background: transparent; border: 2px solid white; }"));
    auto *grid = new QGridLayout(panel);
    // No left or right margin, so the panel's columns start where the half's columns start.
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(12);
    fixColumns(grid);

    QLineEdit *box = rateEdit(panel, info);
    box->setText(currency::euroRateText());
    box->setReadOnly(true);
    keepReadableWhenDisabled(box);
    QLabel *country =
        bandLabel(panel, QStringLiteral("LabPaysEURO"), QString::fromUtf8(info.country), LabelStyle, box);
    QLabel *quantity = bandLabel(panel, QStringLiteral("LabEURO"), quantityText(info), LabelStyle, box);
    quantity->setToolTip(QString::fromUtf8(info.listItem));
    m_hintLine->addHint(quantity, QString::fromUtf8(info.listItem));
    grid->addWidget(country, 0, 0);
    grid->addWidget(quantity, 0, 1);
    grid->addWidget(box, 0, 2);
    // Disabling the frame disables the box and labels inside it as well.
    panel->setEnabled(false);
    return panel;
}

void TChange::showRates()
{
    // Slots of ids that were never added keep the null pointer of the value-initialised array and
    // are skipped.
    for (int row = 0; row < int(m_rates.size()); ++row) {
        QLineEdit *box = m_rates[std::size_t(row)];
        const QString rate = m_models.rate(row);
        // Rewriting the same text would move the cursor of the box being typed in.
        if (box && box->text() != rate)
            box->setText(rate);
    }
}

void TChange::BtRetourClick()
{
    // It hides before it emits, so whatever receives mainMenuRequested finds this screen already
    // hidden.
    guarded(m_prompts, [this] {
        hide();
        emit mainMenuRequested();
    });
}

} // namespace talvane
