/*
 * A modal dialog that lets the user say how a bank statement's delimited bytes map to the parts of
 * an operation. It starts from statements::proposedMapping of the bytes and shows that guess in
 * the boxes. From then on, each user change rebuilds m_mapping from all the boxes (boxesChanged)
 * and redraws through showMapping: the column lists are refilled from the rows read with the
 * current mapping, the preview table is rebuilt with each column's roles, and
 * statements::mappingProblem decides the message and whether OK is enabled. Code refills boxes
 * under a QSignalBlocker, and the combo boxes report through activated, which only a user's choice
 * emits, so a redraw never re-enters boxesChanged. m_mapping is the state every step reads.
 */
#include "ui/journal/DlgColonnes.h"

#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace talvane {

using statements::CsvMapping;
using statements::DateOrder;
using statements::Encoding;

namespace {

// The smallest number of rows the preview asks for; showPreview asks for more when the table
// starts late, e.g. firstRecord 8 gives max(10, 12) = 12 rows.
constexpr int PreviewRows = 10;

// Each entry carries the separator character as its data, which boxesChanged reads back with
// toChar.
const QList<QPair<QString, QChar>> Separators = {{QStringLiteral(";"), QLatin1Char(';')},
                                                 {QStringLiteral(","), QLatin1Char(',')},
                                                 {QStringLiteral("Tabulation"), QLatin1Char('\t')},
                                                 {QStringLiteral("|"), QLatin1Char('|')}};

// The entry's data: -1 for "none", else the encoding's position in Encoding.
const QList<QPair<QString, int>> Encodings = {{QStringLiteral("Automatique"), -1},
                                              {QStringLiteral("UTF-8"), int(Encoding::Utf8)},
                                              {QStringLiteral("ISO-8859-15"), int(Encoding::Iso885915)},
                                              {QStringLiteral("Windows-1252"), int(Encoding::Cp1252)}};

// Orders are stored as int data in the box and cast back to DateOrder in boxesChanged.
const QList<QPair<QString, DateOrder>> Orders = {
    {QStringLiteral("Jour/Mois/Année"), DateOrder::DayMonthYear},
    {QStringLiteral("Année-Mois-Jour"), DateOrder::YearMonthDay},
    {QStringLiteral("Mois/Jour/Année"), DateOrder::MonthDayYear}};

// The label's columns as one entry's data: "2+3".
QString labelKey(const std::vector<int> &columns)
{
    QStringList parts;
    for (const int column : columns)
        parts << QString::number(column);
    return parts.join(QLatin1Char('+'));
}

// The inverse of labelKey: "2+3" gives {2, 3}. Empty parts are skipped, so an empty key gives no
// columns, and a part that is not a number becomes 0 through toInt.
std::vector<int> labelColumns(const QString &key)
{
    std::vector<int> columns;
    for (const QString &part : key.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        columns.push_back(part.toInt());
    return columns;
}

QComboBox *list(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The buddy lets the label's & shortcut move focus to the widget it names.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Chooses the entry whose data is value, running no handler.
void chooseData(QComboBox *box, const QVariant &value)
{
    const QSignalBlocker quiet(box);
    // An entry whose data is not found gives -1 from findData, which max turns into entry 0.
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

} // namespace

DlgColonnes::DlgColonnes(QByteArray bytes, QWidget *parent)
    : QDialog(parent), m_bytes(std::move(bytes)), m_mapping(statements::proposedMapping(m_bytes))
{
    setObjectName(QStringLiteral("DlgColonnes"));
    setWindowTitle(QStringLiteral("Colonnes du fichier"));
    setModal(true);

    m_separator = list(this, "CbSeparateur");
    for (const auto &[text, separator] : Separators)
        m_separator->addItem(text, separator);
    // A guessed separator outside the four gets an entry showing the character itself, so
    // chooseData can select it below.
    if (m_separator->findData(m_mapping.separator) < 0)
        m_separator->addItem(QString(m_mapping.separator), m_mapping.separator);
    m_encoding = list(this, "CbEncodage");
    for (const auto &[text, encoding] : Encodings)
        m_encoding->addItem(text, encoding);
    m_first = new QSpinBox(this);
    m_first->setObjectName(QStringLiteral("SpPremiereLigne"));
    // The spin box counts lines from 1 while firstRecord counts from 0: firstRecord 0 shows as 1.
    m_first->setRange(1, 9999);
    m_header = new QCheckBox(QStringLiteral("La première ligne est un en-&tête"), this);
    m_header->setObjectName(QStringLiteral("CkEntete"));
    m_booking = list(this, "CbDate");
    m_value = list(this, "CbDateValeur");
    m_label = list(this, "CbLibelle");
    m_sense = list(this, "CbSens");
    // The sense box carries no data and is read by index: 0 for one signed amount, 1 for separate
    // debit and credit.
    m_sense->addItems({QStringLiteral("Un montant signé"), QStringLiteral("Débit et crédit")});
    m_amount = list(this, "CbMontant");
    m_debit = list(this, "CbDebit");
    m_credit = list(this, "CbCredit");
    m_dates = list(this, "CbOrdreDates");
    for (const auto &[text, order] : Orders)
        m_dates->addItem(text, int(order));
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("GrApercu"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setTabKeyNavigation(false);
    m_preview->setMinimumSize(560, 220);
    nameGridParts(m_preview);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("LbProbleme"));
    m_problem->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtOk"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtAnnuler"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Aucune banque connue n'écrit ses relevés ainsi : dites dans "
                                  "quelles colonnes lire chaque partie des opérations. Ce choix "
                                  "sera retenu pour ce compte."),
                   this));
    auto *grid = new QGridLayout;
    const QList<QPair<QString, QWidget *>> left = {{QStringLiteral("&Séparateur :"), m_separator},
                                                   {QStringLiteral("&Encodage :"), m_encoding},
                                                   {QStringLiteral("&Première ligne du tableau :"), m_first},
                                                   {QStringLiteral("&Ordre des dates :"), m_dates}};
    const QList<QPair<QString, QWidget *>> right = {
        {QStringLiteral("&Date :"), m_booking},   {QStringLiteral("Date de &valeur :"), m_value},
        {QStringLiteral("&Libellé :"), m_label},  {QStringLiteral("Se&ns des montants :"), m_sense},
        {QStringLiteral("&Montant :"), m_amount}, {QStringLiteral("Dé&bit :"), m_debit},
        {QStringLiteral("C&rédit :"), m_credit}};
    for (int row = 0; row < left.size(); ++row) {
        grid->addWidget(caption(this, left[row].first, left[row].second), row, 0);
        grid->addWidget(left[row].second, row, 1);
    }
    // The header check box sits on the row after the left captions, across their two columns.
    grid->addWidget(m_header, int(left.size()), 0, 1, 2);
    for (int row = 0; row < right.size(); ++row) {
        grid->addWidget(caption(this, right[row].first, right[row].second), row, 2);
        grid->addWidget(right[row].second, row, 3);
    }
    layout->addLayout(grid);
    layout->addWidget(caption(this, QStringLiteral("&Aperçu du fichier"), m_preview));
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);
    chainTabOrder({m_separator, m_encoding, m_first, m_dates, m_header, m_booking, m_value, m_label, m_sense,
                   m_amount, m_debit, m_credit, m_preview, m_buttons->button(QDialogButtonBox::Ok),
                   m_buttons->button(QDialogButtonBox::Cancel)});

    // The guess as the boxes show it; the user's changes from then on.
    {
        const QSignalBlocker quiet(m_first);
        m_first->setValue(m_mapping.firstRecord + 1);
    }
    setCheckedQuietly(m_header, m_mapping.header);
    chooseData(m_separator, m_mapping.separator);
    chooseData(m_encoding, m_mapping.encoding ? int(*m_mapping.encoding) : -1);
    chooseData(m_dates, int(m_mapping.dates));
    {
        const QSignalBlocker quiet(m_sense);
        // "Débit et crédit" is chosen only when the guess has no amount column but does have a
        // debit column; for example, amount None with debit 3 gives index 1.
        m_sense->setCurrentIndex(
            m_mapping.amount == CsvMapping::None && m_mapping.debit != CsvMapping::None ? 1 : 0);
    }
    // The column lists are filled from the guess before any handler is connected.
    showMapping();

    // activated is emitted for a user's choice only, not for the setCurrentIndex calls made while
    // refilling, so refills cannot loop back here.
    for (QComboBox *box : {m_separator, m_encoding, m_booking, m_value, m_label, m_sense, m_amount, m_debit,
                           m_credit, m_dates})
        connect(box, &QComboBox::activated, this, &DlgColonnes::boxesChanged);
    // valueChanged fires on each step or keystroke, so every intermediate line number redraws the
    // dialog.
    connect(m_first, &QSpinBox::valueChanged, this, &DlgColonnes::boxesChanged);
    connect(m_header, &QCheckBox::toggled, this, &DlgColonnes::boxesChanged);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DlgColonnes::boxesChanged()
{
    // Rebuilt from scratch: the column fields of the sense that is not chosen keep CsvMapping's
    // defaults, for example debit and credit in signed mode.
    CsvMapping mapping;
    mapping.separator = m_separator->currentData().toChar();
    const int encoding = m_encoding->currentData().toInt();
    // "Automatique" carries -1 and leaves the encoding unset.
    if (encoding >= 0)
        mapping.encoding = Encoding(encoding);
    mapping.firstRecord = m_first->value() - 1;
    mapping.header = m_header->isChecked();
    // "(aucune)" carries CsvMapping::None, so an unset column reads back as None.
    mapping.booking = m_booking->currentData().toInt();
    mapping.value = m_value->currentData().toInt();
    mapping.label = labelColumns(m_label->currentData().toString());
    if (m_sense->currentIndex() == 0) {
        mapping.amount = m_amount->currentData().toInt();
    } else {
        mapping.debit = m_debit->currentData().toInt();
        mapping.credit = m_credit->currentData().toInt();
    }
    mapping.dates = DateOrder(m_dates->currentData().toInt());
    // No box edits the decimal mark, so the guessed one is carried over.
    mapping.decimalMark = m_mapping.decimalMark;
    m_mapping = mapping;
    showMapping();
}

void DlgColonnes::showMapping()
{
    fillColumnLists();
    const bool signedAmount = m_sense->currentIndex() == 0;
    // Only the boxes of the chosen sense can be used; the others stay visible but disabled.
    m_amount->setEnabled(signedAmount);
    m_debit->setEnabled(!signedAmount);
    m_credit->setEnabled(!signedAmount);
    showPreview();
    const QString problem = statements::mappingProblem(m_mapping);
    m_problem->setText(problem.isEmpty() ? QStringLiteral("Ces colonnes permettent de lire le fichier.")
                                         : problem);
    // OK is enabled only when mappingProblem finds nothing to say.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

int DlgColonnes::columnCount() const
{
    int count = 0;
    // The widest row among those read up to 50 lines past the table's start, e.g. up to 52 rows
    // for firstRecord 2. Both fillColumnLists and showPreview call this, so each redraw reads the
    // bytes again.
    for (const QStringList &row : statements::previewRows(m_bytes, m_mapping, m_mapping.firstRecord + 50))
        count = std::max(count, int(row.size()));
    return count;
}

void DlgColonnes::fillColumnLists()
{
    const std::vector<QStringList> rows =
        statements::previewRows(m_bytes, m_mapping, m_mapping.firstRecord + 1);
    // The row at firstRecord holds either the header or the first record, and an empty list is
    // used when the file is shorter than that.
    const QStringList first = rows.size() > std::size_t(m_mapping.firstRecord)
                                  ? rows[std::size_t(m_mapping.firstRecord)]
                                  : QStringList();
    const int count = columnCount();
    // "Colonne 3 (Libellé)": the header's name, or what the first record holds there.
    QStringList names;
    for (int column = 0; column < count; ++column) {
        // The cell's whitespace is collapsed and it is cut to 30 characters for the entry's name.
        const QString cell = first.value(column).simplified().left(30);
        names << (cell.isEmpty() ? QStringLiteral("Colonne %1").arg(column + 1)
                                 : QStringLiteral("Colonne %1 (%2)").arg(column + 1).arg(cell));
    }
    // A chosen column at or past the count read from the file (e.g. after another separator gives
    // fewer columns) gets its own "Colonne N" entry so the choice is kept: count 4 with column 6
    // chosen adds "Colonne 7".
    const auto fill = [&](QComboBox *box, int chosen) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QStringLiteral("(aucune)"), CsvMapping::None);
        for (int column = 0; column < count; ++column)
            box->addItem(names[column], column);
        if (chosen >= count)
            box->addItem(QStringLiteral("Colonne %1").arg(chosen + 1), chosen);
        // A choice not found falls back to "(aucune)".
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    };
    fill(m_booking, m_mapping.booking);
    fill(m_value, m_mapping.value);
    fill(m_amount, m_mapping.amount);
    fill(m_debit, m_mapping.debit);
    fill(m_credit, m_mapping.credit);
    {
        // Label entries carry string keys instead of ints, so one entry can stand for several
        // joined columns.
        const QSignalBlocker quiet(m_label);
        m_label->clear();
        m_label->addItem(QStringLiteral("(aucune)"), QString());
        for (int column = 0; column < count; ++column)
            m_label->addItem(names[column], QString::number(column));
        const QString chosen = labelKey(m_mapping.label);
        // Several columns joined, as the guess may propose: one entry of their own.
        if (m_label->findData(chosen) < 0) {
            QStringList numbers;
            for (const int column : m_mapping.label)
                numbers << QString::number(column + 1);
            m_label->addItem(QStringLiteral("Colonnes %1").arg(numbers.join(QStringLiteral(" + "))), chosen);
        }
        m_label->setCurrentIndex(std::max(0, m_label->findData(chosen)));
    }
}

void DlgColonnes::showPreview()
{
    const std::vector<QStringList> rows =
        statements::previewRows(m_bytes, m_mapping, std::max(PreviewRows, m_mapping.firstRecord + 4));
    const int count = columnCount();
    m_preview->clear();
    m_preview->setRowCount(int(rows.size()));
    m_preview->setColumnCount(count);
    // Each column's header says what it is read as.
    QStringList headers;
    for (int column = 0; column < count; ++column) {
        QStringList roles;
        // A column can carry several roles, e.g. column 2 used as both dates gives the header "3 :
        // Date, Valeur".
        if (column == m_mapping.booking)
            roles << QStringLiteral("Date");
        if (column == m_mapping.value)
            roles << QStringLiteral("Valeur");
        if (std::find(m_mapping.label.begin(), m_mapping.label.end(), column) != m_mapping.label.end())
            roles << QStringLiteral("Libellé");
        if (column == m_mapping.amount)
            roles << QStringLiteral("Montant");
        if (column == m_mapping.debit)
            roles << QStringLiteral("Débit");
        if (column == m_mapping.credit)
            roles << QStringLiteral("Crédit");
        headers << (roles.isEmpty()
                        ? QString::number(column + 1)
                        : QStringLiteral("%1 : %2").arg(column + 1).arg(roles.join(QStringLiteral(", "))));
    }
    m_preview->setHorizontalHeaderLabels(headers);
    QFont bold = m_preview->font();
    bold.setBold(true);
    for (int row = 0; row < int(rows.size()); ++row) {
        const bool before = row < m_mapping.firstRecord;
        // Rows before firstRecord are greyed; the row at firstRecord is bold only when the header
        // box is checked.
        const bool header = m_mapping.header && row == m_mapping.firstRecord;
        for (int column = 0; column < count; ++column) {
            // value gives an empty cell where a row is shorter than the widest one.
            auto *item = new QTableWidgetItem(rows[std::size_t(row)].value(column));
            // The records before the table are not read: greyed. The header names the columns: bold.
            if (before)
                item->setForeground(Qt::gray);
            if (header)
                item->setFont(bold);
            m_preview->setItem(row, column, item);
        }
    }
    m_preview->setAccessibleName(QStringLiteral("Aperçu du fichier"));
    if (m_preview->rowCount() > 0 && count > 0)
        m_preview->setCurrentCell(std::min(m_mapping.firstRecord, m_preview->rowCount() - 1), 0);
}

} // namespace talvane
