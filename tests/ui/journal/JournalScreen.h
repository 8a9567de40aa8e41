#pragma once

#include "core/Currency.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "support/Controls.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/RecordingHelp.h"
#include "support/RecordingPrompts.h"
#include "support/Typing.h"
#include "support/WindowActivation.h"
#include "ui/journal/TOperation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace talvane {

// The journal screen on a temporary journal, with two accounts (COURANT opening at 1000, EPARGNE at 500),
// five payment modes (CHEQUE first), a few posts, the first-run rates, a clock on 15/03/1999 and recording
// prompts and help. The screen is built by open(), so that a test can fill the journal first.
class JournalScreen : public JournalFixture
{
public:
    static inline const QString Courant = QStringLiteral("COURANT");
    static inline const QString Epargne = QStringLiteral("EPARGNE");

    JournalScreen()
    {
        accounts.setName(1, Courant);
        accounts.setOpeningText(1, QStringLiteral("1000"));
        accounts.setBalances(1, {1000.0, 1000.0});
        accounts.setName(2, Epargne);
        accounts.setOpeningText(2, QStringLiteral("500"));
        accounts.setBalances(2, {500.0, 500.0});
        models.setModes({QStringLiteral("CHEQUE"), QStringLiteral("CARTE BANCAIRE"),
                         QStringLiteral("LIQUIDE"), QStringLiteral("PRELEVEMENT"),
                         QStringLiteral("VIREMENT")});
        models.setExpensePosts(
            {QStringLiteral("Loyer et Charges"), QStringLiteral("Nourriture"), QStringLiteral("Loisirs")});
        models.setIncomePosts({QStringLiteral("Salaires"), QStringLiteral("Remboursements")});
        models.setRates(currency::firstRunRates());
    }

    // Builds the screen (once) and shows it as the operations menu does: its activation runs.
    TOperation &open()
    {
        if (!m_screen) {
            m_book = std::make_unique<Book>(journal(), accounts, clock);
            m_screen = std::make_unique<TOperation>(*m_book, models, clock, prompts, help);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        m_activation->activate();
        return *m_screen;
    }
    // "Retour", then the menu opens the journal again.
    void reopen() { m_activation->reopen(); }
    TOperation &screen() const { return *m_screen; }

    QComboBox *combo(const char *name) const { return control<QComboBox>(*m_screen, name); }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(*m_screen, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(*m_screen, name); }
    QTableView *grid() const { return control<QTableView>(*m_screen, "DBGrid1"); }
    QCheckBox *automatic() const { return control<QCheckBox>(*m_screen, "OpeAuto"); }

    // The user picks an entry of a list: the list's handler runs, as after a click on the entry.
    void choose(const char *name, int index) const
    {
        QComboBox *list = combo(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void choose(const char *name, const QString &text) const
    {
        const int index = combo(name)->findText(text);
        ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in " << name;
        choose(name, index);
    }
    // Types into a box and leaves it with Tab, as a user does: its exit handling runs.
    void type(const char *name, const QString &text) const
    {
        QLineEdit *edit = box(name);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        leave(edit);
    }
    void leave(QWidget *widget) const
    {
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void setDate(QDate date) const
    {
        combo("BoxJour")->setCurrentIndex(date.day() - 1);
        combo("BoxMois")->setCurrentIndex(date.month() - 1);
        combo("BoxAnnee")->setCurrentIndex(date.year() - 1996);
    }

    // The grid's rows as shown: one text per row, its cells joined by "|".
    QStringList gridRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    int currentGridRow() const { return grid()->currentIndex().row(); }
    void doubleClickRow(int row) const
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 3));
        ASSERT_TRUE(cell.isValid()) << "row " << row;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void clickRow(int row) const
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 3));
        ASSERT_TRUE(cell.isValid()) << "row " << row;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Fills the entry area for a debit or a credit of today (the boxes' default) and leaves the amount box.
    void enterDebit(const QString &label, const QString &amount,
                    const QString &mode = QStringLiteral("CHEQUE"))
    {
        choose("Moyens", mode);
        type("Saisie_Libelle", label);
        type("Saisie_Debit", amount);
    }
    void enterCredit(const QString &label, const QString &amount,
                     const QString &mode = QStringLiteral("VIREMENT"))
    {
        choose("Moyens", mode);
        type("Saisie_Libelle", label);
        type("Saisie_Credit", amount);
    }

    AccountBook accounts;
    EnvironmentModels models;
    FixedClock clock{QDate(1999, 3, 15)};
    RecordingPrompts prompts;
    RecordingHelp help;

    Book &book() { return *m_book; }

private:
    std::unique_ptr<Book> m_book;
    std::unique_ptr<TOperation> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

} // namespace talvane
