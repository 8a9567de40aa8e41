/*
 * Builds the information screen: three headed panels stacked over the banded background, a Retour
 * button that hides the screen, and a status line showing the title line. The first two panels are
 * fixed text and the third holds three editable emergency numbers. Each number box takes its text
 * from its row of the environment models when it is built. It writes every user edit straight back
 * with setSosNumber. showNumbers refreshes it whenever the models report changed data or a reset,
 * so the boxes and the models stay in step in both directions.
 */
#include "ui/shell/TInfos.h"

#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "ui/widgets/CapitalsValidator.h"
#include "ui/widgets/ScreenParts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QVBoxLayout>

namespace talvane {

namespace {

// Makes a boxed frame whose style sheet selects it by object name, so the background and white
// border apply to the frame and not to the labels inside it. For the name PanelEuro and background
// navy the rule reads QFrame#PanelEuro { background: navy; border: 2px solid white; }.
QFrame *panel(QWidget *parent, const QString &name, const QString &background)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 2px solid white; }").arg(name, background));
    return frame;
}

// Style of ordinary panel text; Duration sets the durations in the cheque panel in bold green.
const QString PanelText = QStringLiteral("color: white; font-size: 12pt;");
const QString Duration = QStringLiteral("color: #00ff00; font-size: 12pt; font-weight: bold;");

} // namespace

TInfos::TInfos(EnvironmentModels &models, QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_models(models)
{
    setObjectName(QStringLiteral("Infos"));
    setWindowTitle(QStringLiteral("Infos"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    // The outer layout has no margins, so the status bar spans the full width at the bottom; the
    // inner layout carries the margins for the panels.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(40, 24, 40, 16);
    content->setSpacing(10);
    outer->addLayout(content, 1);

    content->addWidget(
        screenHeading(this, QStringLiteral("LabEuro"), QStringLiteral("L'EURO en question..."), 22));
    content->addWidget(euroPanel());
    // The stretches after the three panels share the spare height equally, so the panels spread
    // down the screen.
    content->addStretch(1);
    content->addWidget(
        screenHeading(this, QStringLiteral("LabCheques"), QStringLiteral("Tout Savoir sur les Chèques"), 22));
    content->addWidget(chequePanel());
    content->addStretch(1);
    content->addWidget(screenHeading(this, QStringLiteral("LabTelephones"),
                                     QStringLiteral("Numéros de Téléphone Utiles"), 22));
    content->addWidget(telephonePanel());
    content->addStretch(1);

    auto *retour = new QPushButton(QStringLiteral("Retour"), this);
    retour->setObjectName(QStringLiteral("BtRetour"));
    retour->setMinimumSize(160, 36);
    connect(retour, &QPushButton::clicked, this, &QWidget::hide);
    content->addWidget(retour, 0, Qt::AlignHCenter);

    QStatusBar *status = helpLineBar(this);
    status->showMessage(shell::titleLine());
    outer->addWidget(status);

    // Both signals refresh all three boxes: dataChanged when a number in the model changes, and
    // modelReset when the model's contents are replaced as a whole.
    connect(m_models.sosNumbers(), &QAbstractItemModel::dataChanged, this, &TInfos::showNumbers);
    connect(m_models.sosNumbers(), &QAbstractItemModel::modelReset, this, &TInfos::showNumbers);
    // Brings the boxes in line with the models once. Each box was already built from the same row,
    // so this changes nothing unless the models changed in between.
    showNumbers();
}

QWidget *TInfos::euroPanel()
{
    auto *frame = panel(this, QStringLiteral("PanelEuro"), QStringLiteral("navy"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(bandLabel(frame, QStringLiteral("LabEuroFixee"),
                                QStringLiteral("La valeur de l'Euro a été fixée le 01 Janvier 1999: "),
                                PanelText));
    layout->addWidget(
        bandLabel(frame, QStringLiteral("LabEuroValeur"), QStringLiteral(" 1 EURO = 6,55957 FRANCS "),
                  QStringLiteral("color: navy; background: yellow; font-size: 16pt; font-weight: bold;")),
        0, Qt::AlignHCenter);
    layout->addWidget(bandLabel(frame, QStringLiteral("LabFranc"),
                                QStringLiteral("Le Franc reste utilisable jusqu'au 01 Janvier 2002."),
                                PanelText));
    return frame;
}

QWidget *TInfos::chequePanel()
{
    auto *frame = panel(this, QStringLiteral("PanelCheques"), QStringLiteral("#006000"));
    auto *layout = new QVBoxLayout(frame);

    auto *first = new QHBoxLayout;
    first->addWidget(bandLabel(frame, QStringLiteral("LabValidite1"),
                               QStringLiteral("Les chèques bancaires sont valables pendant"), PanelText));
    first->addWidget(
        bandLabel(frame, QStringLiteral("LabDuree1"), QStringLiteral("1 An et 8 Jours"), Duration));
    first->addStretch(1);
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(bandLabel(frame, QStringLiteral("LabValidite2"),
                                QStringLiteral("sauf les lettres chèques qui ne le sont que pendant"),
                                PanelText));
    second->addWidget(bandLabel(frame, QStringLiteral("LabDuree2"), QStringLiteral("2 Mois"), Duration));
    second->addWidget(
        bandLabel(frame, QStringLiteral("LabValidite3"), QStringLiteral(", et seulement"), PanelText));
    second->addWidget(bandLabel(frame, QStringLiteral("LabDuree3"), QStringLiteral("8 Jours"), Duration));
    second->addWidget(bandLabel(frame, QStringLiteral("LabValidite4"),
                                QStringLiteral("pour les chèques certifiés."), PanelText));
    second->addStretch(1);
    layout->addLayout(second);

    auto *certified = bandLabel(
        frame, QStringLiteral("LabCertifie"),
        QStringLiteral(" Vous pouvez obtenir un CHEQUE CERTIFIE auprès de votre banque qui bloquera "
                       "le montant de ce chèque sur votre compte pendant 8 jours."),
        PanelText);
    certified->setWordWrap(true);
    layout->addWidget(certified);
    return frame;
}

QWidget *TInfos::telephonePanel()
{
    auto *frame = panel(this, QStringLiteral("PanelTelephones"), QStringLiteral("navy"));
    auto *layout = new QGridLayout(frame);
    // Column 4 is left empty and takes all spare width, which keeps the label and number columns
    // at their natural sizes on the left.
    layout->setColumnStretch(4, 1);

    auto *card = bandLabel(
        frame, QStringLiteral("LabCarte"),
        QStringLiteral("Perte de carte bancaire: Appelez ce numéro et donnez les 16 chiffres de votre "
                       "carte..."),
        PanelText);
    card->setWordWrap(true);
    // The explanatory texts span all five columns so that they wrap across the full width of the
    // panel.
    layout->addWidget(card, 0, 0, 1, 5);
    // Rows 0 and 1 of the models are the two card numbers and row 2 is the chequebook number;
    // numberBox also records each box at its row in m_numbers.
    QLineEdit *paris = numberBox(0, QStringLiteral("EdNum1"));
    QLineEdit *province = numberBox(1, QStringLiteral("EdNum2"));
    auto *parisLabel = bandLabel(frame, QStringLiteral("LabParis"), QStringLiteral("Paris"), PanelText);
    parisLabel->setBuddy(paris);
    auto *provinceLabel =
        bandLabel(frame, QStringLiteral("LabProvince"), QStringLiteral("Province"), PanelText);
    provinceLabel->setBuddy(province);
    layout->addWidget(parisLabel, 1, 0);
    layout->addWidget(paris, 1, 1);
    layout->addWidget(provinceLabel, 1, 2);
    layout->addWidget(province, 1, 3);

    auto *chequebook =
        bandLabel(frame, QStringLiteral("LabChequier"),
                  QStringLiteral("Perte de chéquier: L'Inter Départemental Chèque Assistance (IDCA) peut "
                                 "prendre le relais jusqu'à l'ouverture de votre agence..."),
                  PanelText);
    chequebook->setWordWrap(true);
    layout->addWidget(chequebook, 2, 0, 1, 5);
    QLineEdit *anywhere = numberBox(2, QStringLiteral("EdNum3"));
    auto *anywhereLabel =
        bandLabel(frame, QStringLiteral("LabParisProvince"), QStringLiteral("Paris ou Province"), PanelText);
    anywhereLabel->setBuddy(anywhere);
    layout->addWidget(anywhereLabel, 3, 0);
    layout->addWidget(anywhere, 3, 1);
    return frame;
}

// Creates the box for one model row. Its text starts as that row's number, CapitalsValidator is
// installed on it with NumberLength (14), and each user edit is stored back into the model at
// once. The row must lie from 0 to 2, within m_numbers, where the box is kept for showNumbers.
QLineEdit *TInfos::numberBox(int row, const QString &name)
{
    // The models hold the default numbers until the start-up loads the stored ones.
    auto *box = new QLineEdit(m_models.sosNumber(row), this);
    box->setObjectName(name);
    box->setMinimumWidth(160);
    box->setStyleSheet(
        QStringLiteral("background: #00c000; color: black; font-size: 12pt; font-weight: bold;"));
    CapitalsValidator::install(box, NumberLength);
    // textEdited fires only for changes the user makes, not for setText, so the refresh in
    // showNumbers does not write the same number back into the model.
    connect(box, &QLineEdit::textEdited, this,
            [this, row](const QString &text) { m_models.setSosNumber(row, text); });
    m_numbers[static_cast<std::size_t>(row)] = box;
    return box;
}

void TInfos::showNumbers()
{
    // Compares each box with its model row and rewrites only those that differ; a null entry, a
    // row that has no box, is skipped.
    for (int row = 0; row < int(m_numbers.size()); ++row) {
        QLineEdit *box = m_numbers[static_cast<std::size_t>(row)];
        const QString number = m_models.sosNumber(row);
        // Rewriting the same text would move the cursor of the box being typed in.
        if (box && box->text() != number)
            box->setText(number);
    }
}

} // namespace talvane
