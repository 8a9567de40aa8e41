#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace talvane {

struct ImportLine;
struct ImportPreview;

// The lines of an import's preview as the grid of "Import de relevé" shows them, one row per line of the
// file. The preview stays the window's: ticks, the chosen row to point, the mode and the post of a new
// line are written straight into it, so that the import writes what the grid shows.
class ImportLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Tick, Line, State, Date, Label, Amount, Mode, Post, Existing, ColumnCount };
    // On the editable cells: the entries the user chooses from (QStringList). The edit role of Existing
    // is the position of the chosen row among them; of Mode and Post, the text.
    static constexpr int ChoicesRole = Qt::UserRole + 1;

    explicit ImportLinesModel(QObject *parent = nullptr);

    // Shows the preview's lines (nullptr: none). The lists are those a new line's mode and post are
    // chosen from: the journal's modes, the expense posts for money leaving the account, the income posts
    // for money entering it.
    void setPreview(ImportPreview *preview, const QStringList &modes, const QStringList &expensePosts,
                    const QStringList &incomePosts);
    // Ticks or unticks the line of a row, when it may be imported; returns whether it changed.
    bool toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Whether a line may be ticked, and whether its new row's mode and post may be changed.
    static bool tickable(const ImportLine &line);
    static bool editableRow(const ImportLine &line);

signals:
    // A line was ticked or unticked: what the import would do changed.
    void ticksChanged();

private:
    ImportLine &line(int row) const;
    QStringList choices(const ImportLine &line, int column) const;
    QString cellText(const ImportLine &line, int column) const;
    QString sentence(const ImportLine &line) const;

    ImportPreview *m_preview = nullptr;
    QStringList m_modes;
    QStringList m_expensePosts;
    QStringList m_incomePosts;
};

} // namespace talvane
