/*
 * Paints the month model's amount columns for the journal grid and passes every other role, column
 * and header through to the source unchanged. The colours are chosen per column, so the debit and
 * credit columns each keep one background and one title colour, whatever the row.
 */
#include "ui/widgets/JournalGridColours.h"

#include "session/JournalMonthModel.h"

#include <QBrush>
#include <QColor>

namespace talvane {

namespace {

const QColor DebitBackground(255, 128, 128);
const QColor CreditBackground(0, 128, 192);

// Only these two columns get colours. Every other column, the label and the date included, keeps
// the source's own roles.
bool isAmountColumn(int column)
{
    return column == JournalMonthModel::Debit || column == JournalMonthModel::Credit;
}

} // namespace

QVariant JournalGridColours::data(const QModelIndex &index, int role) const
{
    // An invalid index falls straight through to the base class, so no colour is ever returned for
    // it.
    if (index.isValid() && isAmountColumn(index.column())) {
        if (role == Qt::BackgroundRole)
            return QBrush(index.column() == JournalMonthModel::Debit ? DebitBackground : CreditBackground);
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::white);
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant JournalGridColours::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal titles' text colour changes; vertical headers and the titles' other
    // roles come from the source.
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && isAmountColumn(section))
        return QBrush(section == JournalMonthModel::Debit ? QColor(Qt::red) : QColor(Qt::blue));
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace talvane
