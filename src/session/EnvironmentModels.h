#pragma once

#include <QObject>
#include <QStringList>
#include <QStringListModel>

namespace talvane {

// The lists that the screens show and edit while the program runs, loaded from the settings file at
// start and written back at quit: payment modes, expense posts, income posts, the seventeen exchange-rate
// texts (AUD to USD, as displayed) and the three emergency telephone numbers.
//
// The payment modes exist twice: modes() is the list that the modes editor changes and that the quit
// saves, journalModes() the copy that the journal's mode selector offers. The journal sees the editor's
// changes only when the editor validates (refillJournalModes) or at the next start.
class EnvironmentModels : public QObject
{
    Q_OBJECT
public:
    explicit EnvironmentModels(QObject *parent = nullptr);

    QStringListModel *modes() { return &m_modes; }
    QStringListModel *journalModes() { return &m_journalModes; }
    QStringListModel *expensePosts() { return &m_expensePosts; }
    QStringListModel *incomePosts() { return &m_incomePosts; }
    QStringListModel *rates() { return &m_rates; }           // always 17 rows
    QStringListModel *sosNumbers() { return &m_sosNumbers; } // always 3 rows

    QStringList modeList() const { return m_modes.stringList(); }
    QStringList journalModeList() const { return m_journalModes.stringList(); }
    QStringList expensePostList() const { return m_expensePosts.stringList(); }
    QStringList incomePostList() const { return m_incomePosts.stringList(); }
    QStringList rateList() const { return m_rates.stringList(); }
    QStringList sosNumberList() const { return m_sosNumbers.stringList(); }

    // Row i of the rates is rate key i + 1; row i of the numbers is "Num" + (i + 1).
    // A row outside the list is ignored by the setters and reads as an empty text.
    QString rate(int row) const { return m_rates.stringList().value(row); }
    void setRate(int row, const QString &text);
    QString sosNumber(int row) const { return m_sosNumbers.stringList().value(row); }
    void setSosNumber(int row, const QString &text);

    // Replace a whole list; the rates and the numbers are padded or cut to their fixed counts.
    // setModes fills both mode lists.
    void setModes(const QStringList &modes);
    void setExpensePosts(const QStringList &posts);
    void setIncomePosts(const QStringList &posts);
    void setRates(const QStringList &rates);
    void setSosNumbers(const QStringList &numbers);

    // The journal's modes become a copy of the editor's modes, entry by entry in list order.
    void refillJournalModes();

private:
    static void replace(QStringListModel &model, const QStringList &list);
    static void setRow(QStringListModel &model, int row, const QString &text);

    QStringListModel m_modes;
    QStringListModel m_journalModes;
    QStringListModel m_expensePosts;
    QStringListModel m_incomePosts;
    QStringListModel m_rates;
    QStringListModel m_sosNumbers;
};

} // namespace talvane
