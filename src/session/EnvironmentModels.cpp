/*
 * Keeps the screens' string-list models and writes into them only when a value actually differs,
 * so an unchanged list or row gives no model reset and no dataChanged. The rates and the emergency
 * numbers go through fixedCount whenever a whole list is set, so setRow can address them by
 * position. The two mode lists are separate models: setModes fills both, and refillJournalModes
 * copies the editor's list into the journal's.
 */
#include "session/EnvironmentModels.h"

#include "core/BookLimits.h"
#include "core/Currency.h"
#include "store/Settings.h"

namespace talvane {

namespace {
// Pads with empty texts, then cuts. For example, two numbers with a count of 3 gain one empty
// entry, and five numbers keep their first three.
QStringList fixedCount(QStringList list, int count)
{
    while (list.size() < count)
        list << QString();
    return list.mid(0, count);
}
} // namespace

EnvironmentModels::EnvironmentModels(QObject *parent) : QObject(parent)
{
    // The rates start as ForeignCount empty texts, so rate() and setRate() have rows to work on
    // before any setting is read.
    m_rates.setStringList(fixedCount({}, currency::ForeignCount));
    // Until the settings are read, the information screen shows the usual numbers.
    m_sosNumbers.setStringList(fixedCount(settings::defaultSosNumbers(), book::SosNumbers));
}

void EnvironmentModels::setRate(int row, const QString &text)
{
    setRow(m_rates, row, text);
}

void EnvironmentModels::setSosNumber(int row, const QString &text)
{
    setRow(m_sosNumbers, row, text);
}

void EnvironmentModels::setModes(const QStringList &modes)
{
    replace(m_modes, modes);
    replace(m_journalModes, modes);
}

void EnvironmentModels::refillJournalModes()
{
    // Emptied and filled again even when nothing changed: the selector loses its choice, as after any
    // validation of the modes editor.
    m_journalModes.setStringList(m_modes.stringList());
}

void EnvironmentModels::setExpensePosts(const QStringList &posts)
{
    replace(m_expensePosts, posts);
}

void EnvironmentModels::setIncomePosts(const QStringList &posts)
{
    replace(m_incomePosts, posts);
}

void EnvironmentModels::setRates(const QStringList &rates)
{
    replace(m_rates, fixedCount(rates, currency::ForeignCount));
}

void EnvironmentModels::setSosNumbers(const QStringList &numbers)
{
    replace(m_sosNumbers, fixedCount(numbers, book::SosNumbers));
}

// setStringList resets the model for every attached view. Comparing first avoids that reset when
// the list is the same.
void EnvironmentModels::replace(QStringListModel &model, const QStringList &list)
{
    if (model.stringList() != list)
        model.setStringList(list);
}

void EnvironmentModels::setRow(QStringListModel &model, int row, const QString &text)
{
    // A row outside the list is dropped silently, and the list never grows here.
    if (row < 0 || row >= model.rowCount())
        return;
    const QModelIndex index = model.index(row);
    // An unchanged text emits no dataChanged.
    if (model.data(index, Qt::EditRole).toString() != text)
        model.setData(index, text, Qt::EditRole);
}

} // namespace talvane
