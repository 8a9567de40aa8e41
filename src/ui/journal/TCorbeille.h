#pragma once

#include "ui/widgets/BandedBackground.h"

class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTableView;

namespace talvane {

class Book;
class Help;
class HintLine;
class Prompts;

// "Corbeille": the operations deleted by "Supprimer", latest first (date, label, amount, account, deleted
// on), with "Restaurer" (the chosen one back under its number, into its account's balances) and "Vider
// la corbeille" after a confirmation. The bin's rules are the book's; this window lists and asks.
class TCorbeille : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 20;
    enum Column { Date, Label, Amount, Account, DeletedOn, ColumnCount };
    // On every cell: the row's operation number (qint64).
    static constexpr int NumberRole = Qt::UserRole + 1;

    TCorbeille(Book &book, Prompts &prompts, Help &help, QWidget *parent = nullptr);

    HintLine &hintLine() const { return *m_hintLine; }
    // Reads the bin again into the grid.
    void refresh();

protected:
    void activatedAfterShow() override;

private:
    void BtRestaurerClick();
    void BtViderClick();
    void BtRetourClick();

    Book &m_book;
    Prompts &m_prompts;
    Help &m_help;
    QStandardItemModel *m_rows = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_restaurer = nullptr;
    QPushButton *m_vider = nullptr;
    QPushButton *m_aide = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
