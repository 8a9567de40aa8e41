/*
 * Presents an ImportPreview owned elsewhere as a table, one row per entry of preview->lines, read
 * and written in place through a kept pointer that must stay valid while it is set. Every cell is
 * derived from its line's state: a rejected line shows only its file line, state and reason, mode
 * and post show only on new or probable lines, and Existing names a candidate row. setData writes
 * into the line and signals the whole row; a tick change also emits ticksChanged. flags decide
 * which cells the drop-down delegate may edit.
 */
#include "ui/journal/ImportLinesModel.h"

#include "core/EntryChecks.h"
#include "core/Numbers.h"
#include "session/StatementImport.h"
#include "ui/journal/ImportTexts.h"

#include <algorithm>

namespace talvane {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The list shown for a mode or a post: the line's own value kept even when the list lacks it (a post
// proposed from an older operation), and the empty choice of "none" first.
QStringList withValue(QStringList list, const QString &value)
{
    // Example: list {"A", "B"} with value "C" gives {"", "C", "A", "B"}; with value "A" or an
    // empty value it gives {"", "A", "B"}.
    if (!value.isEmpty() && !list.contains(value))
        list.prepend(value);
    list.prepend(QString());
    return list;
}

} // namespace

ImportLinesModel::ImportLinesModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void ImportLinesModel::setPreview(ImportPreview *preview, const QStringList &modes,
                                  const QStringList &expensePosts, const QStringList &incomePosts)
{
    // A reset around the swap makes attached views drop every index into the old preview.
    beginResetModel();
    m_preview = preview;
    m_modes = modes;
    m_expensePosts = expensePosts;
    m_incomePosts = incomePosts;
    endResetModel();
}

bool ImportLinesModel::tickable(const ImportLine &line)
{
    return line.state == ImportState::New || line.state == ImportState::Probable ||
           line.state == ImportState::ToPoint;
}

bool ImportLinesModel::editableRow(const ImportLine &line)
{
    return line.state == ImportState::New || line.state == ImportState::Probable;
}

ImportLine &ImportLinesModel::line(int row) const
{
    // No bounds check: callers compare the row with rowCount() first, and m_preview must be set.
    return m_preview->lines[std::size_t(row)];
}

bool ImportLinesModel::toggle(int row)
{
    // Going through setData gives the same checks and signals as a click on the box; an untickable
    // line or a row out of range returns false.
    if (row < 0 || row >= rowCount())
        return false;
    const bool ticked = line(row).ticked;
    return setData(index(row, Tick), ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

int ImportLinesModel::rowCount(const QModelIndex &parent) const
{
    // With no preview the model has no rows, so line() is never reached.
    return parent.isValid() || !m_preview ? 0 : int(m_preview->lines.size());
}

int ImportLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList ImportLinesModel::choices(const ImportLine &line, int column) const
{
    switch (column) {
    case Mode:
        return withValue(m_modes, line.row.mode);
    case Post:
        // A negative bank amount means money leaving the account, so the expense posts are
        // offered; zero or more takes the income posts.
        return withValue(line.bank.cents < 0 ? m_expensePosts : m_incomePosts, line.row.post);
    case Existing: {
        QStringList rows;
        // Candidates are listed in order, so a position in this list is the same index as in
        // line.candidates and line.chosen.
        for (const Operation &candidate : line.candidates)
            rows << importtexts::rowText(candidate);
        return rows;
    }
    default:
        return {};
    }
}

QString ImportLinesModel::cellText(const ImportLine &line, int column) const
{
    const bool rejected = line.state == ImportState::Rejected;
    switch (column) {
    case Line:
        return QString::number(line.fileLine);
    case State:
        // The suffix marks a line whose bank identifier was seen before.
        return line.reusedBankId ? stateText(line.state) + QStringLiteral(" (identifiant réutilisé)")
                                 : stateText(line.state);
    case Date:
        return rejected ? QString() : line.bank.booking.toString(DateFormat);
    case Label:
        return rejected ? QString() : line.bank.label;
    case Amount:
        return rejected ? QString() : frenchCentsText(line.bank.cents);
    case Mode:
        return editableRow(line) ? line.row.mode : QString();
    case Post:
        return editableRow(line) ? line.row.post : QString();
    case Existing:
        if (rejected)
            return line.reason;
        if ((line.state == ImportState::ToPoint || line.state == ImportState::Probable) &&
            !line.candidates.empty()) {
            // A line to point shows its chosen candidate, clamped into range: chosen 5 with 3
            // candidates shows the third. A probable duplicate always shows its first candidate.
            const std::size_t chosen =
                line.state == ImportState::ToPoint
                    ? std::size_t(std::clamp(line.chosen, 0, int(line.candidates.size()) - 1))
                    : 0;
            return importtexts::rowText(line.candidates[chosen]);
        }
        return {};
    default:
        return {};
    }
}

QString ImportLinesModel::sentence(const ImportLine &line) const
{
    // A rejected line is read as its file line, state and reason only; any other line adds date,
    // label, amount and, when it can be ticked, whether it will be imported.
    QStringList parts = {QStringLiteral("Ligne %1").arg(line.fileLine), cellText(line, State)};
    if (line.state == ImportState::Rejected) {
        parts << line.reason;
        return parts.join(QStringLiteral(", "));
    }
    parts << cellText(line, Date) << line.bank.label << cellText(line, Amount);
    if (tickable(line))
        parts << (line.ticked ? QStringLiteral("importée") : QStringLiteral("non importée"));
    return parts.join(QStringLiteral(", "));
}

QVariant ImportLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ImportLine &shown = line(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(shown, column);
    case Qt::EditRole:
        // Existing's edit value is the chosen position, which the delegate turns into the list's
        // current entry.
        if (column == Existing)
            return shown.chosen;
        return cellText(shown, column);
    case Qt::CheckStateRole:
        // Lines that cannot be ticked get no check state, so the view draws no box.
        if (column == Tick && tickable(shown))
            return shown.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // A screen reader hears the row as one sentence.
        return sentence(shown);
    case Qt::TextAlignmentRole:
        if (column == Amount || column == Line)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ChoicesRole:
        return choices(shown, column);
    default:
        return {};
    }
}

bool ImportLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    ImportLine &edited = line(index.row());
    const int column = index.column();
    // Ticks are handled before the editable check, since the Tick cell is checkable, never
    // editable. Asking for the state the line already has changes nothing and emits no signal.
    if (role == Qt::CheckStateRole && column == Tick) {
        if (!tickable(edited))
            return false;
        const bool ticked = Qt::CheckState(value.toInt()) == Qt::Checked;
        if (ticked == edited.ticked)
            return false;
        edited.ticked = ticked;
        // The whole row is signalled because the row's spoken sentence includes the tick.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
        emit ticksChanged();
        return true;
    }
    // The flags keep edits away from lines that are neither new nor probable, and from Existing
    // unless it offers a choice.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    switch (column) {
    case Mode:
        edited.row.mode = value.toString();
        // The cheque number goes with the cheque mode only.
        edited.row.cheque = edited.row.mode == QLatin1String(ChequeMode) && edited.bank.cents < 0
                                ? edited.bank.cheque
                                : std::nullopt;
        break;
    case Post:
        edited.row.post = value.toString();
        break;
    case Existing: {
        const int chosen = value.toInt();
        // A position outside the candidates is refused and leaves chosen as it was.
        if (chosen < 0 || chosen >= int(edited.candidates.size()))
            return false;
        edited.chosen = chosen;
        break;
    }
    default:
        return false;
    }
    // The whole row is signalled since several of its texts may depend on the change.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

Qt::ItemFlags ImportLinesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ImportLine &shown = line(index.row());
    switch (index.column()) {
    case Tick:
        if (tickable(shown))
            flags |= Qt::ItemIsUserCheckable;
        break;
    case Mode:
    case Post:
        if (editableRow(shown))
            flags |= Qt::ItemIsEditable;
        break;
    case Existing:
        // Existing is editable only for a line to point with more than one candidate; with a
        // single one there is nothing to choose.
        if (shown.state == ImportState::ToPoint && shown.candidates.size() > 1)
            flags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return flags;
}

QVariant ImportLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of Column; value() gives an empty text for any section past
    // them.
    static const QStringList titles = {
        QStringLiteral("Importer"), QStringLiteral("Ligne"),   QStringLiteral("État"),
        QStringLiteral("Date"),     QStringLiteral("Libellé"), QStringLiteral("Montant"),
        QStringLiteral("Mode"),     QStringLiteral("Poste"),   QStringLiteral("Opération existante")};
    return titles.value(section);
}

} // namespace talvane
