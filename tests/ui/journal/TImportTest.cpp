// "Import de relevé" driven as a user would: a bank's file chosen through the chooser, its lines ticked
// with Space, a post changed in the grid, the import written and read again, the columns of an unknown
// CSV chosen, a file of another account, rejected lines, and the cancel of an import.
#include "ui/journal/TImport.h"

#include "core/Currency.h"
#include "core/DefaultCurrency.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/DialogAnswer.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"
#include "support/QueuedFileChooser.h"
#include "support/RecordingHelp.h"
#include "support/RecordingPrompts.h"
#include "support/WindowActivation.h"
#include "ui/journal/ImportLinesModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace talvane {
namespace {

using Kind = RecordingPrompts::Kind;

// The two account names the fixture gives to accounts 1 and 2. Tests pick an account or read its
// journal by these names.
const QString Courant = QStringLiteral("COURANT");
const QString Epargne = QStringLiteral("EPARGNE");

// Encodes the text as Windows-1252, the encoding the screen is expected to detect and name in its
// format label. A character the encoding lacks would not survive the round trip, so the row texts
// stay within that code page.
QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// A Crédit Agricole export: its header junk, then a debit and a credit column.
QByteArray creditAgricole(const QStringList &rows)
{
    QString text =
        QStringLiteral("Téléchargement du 15/03/1999;\r\n\r\nCompte de Dépôt carte n° 12345678901;\r\n"
                       "\r\nDate;Libellé;Débit euros;Crédit euros;\r\n");
    // Each row gets the same CRLF ending as the header lines, so every line of the file is ended
    // the same way.
    for (const QString &row : rows)
        text += row + QStringLiteral("\r\n");
    return cp1252(text);
}

// The bank's rows use a comma as the decimal mark. A debit fills the third field and leaves the
// fourth empty, and a credit does the reverse. The grid shows debits as negative amounts.
const QString Bakery = QStringLiteral("05/03/1999;\"CARTE X1234 04/03 BOULANGERIE DU COIN\";1,20;;");
// The thousands separator is a no-break space (U+00A0). The grid shows the amount as "1 620,00"
// and the import books it as 1620.
const QString Salary = QStringLiteral("06/03/1999;\"VIREMENT SALAIRE MARS\";;1\u00A0620,00;");
const QString Withdrawal = QStringLiteral("08/03/1999;\"RETRAIT DAB 08/03 GARE\";20,00;;");
const QString Rent = QStringLiteral("10/03/1999;\"PRLV LOYER MARS\";450,00;;");

// A file that names its account (Boursorama's export): the first import binds it to the account.
const QByteArray
    Bourso("dateOp;dateVal;label;category;categoryParent;supplierFound;amount;accountNum;"
           "accountLabel;accountbalance\n"
           "1999-03-05;1999-03-05;\"CARTE 04/03/99 MARCHE\";;;;-12,50;00040123456;Courant;100\n");

// The "Import de relevé" screen on a temporary journal: COURANT opening at 1000 and EPARGNE at 500, the
// usual modes, a few posts, a clock on 15/03/1999, recording prompts and help, and a chooser that answers
// from a queue. Files are written into a folder of their own.
class TImportTest : public ::testing::Test, protected JournalFixture
{
protected:
    // Account 1 opens at 1000 and account 2 at 500. Each has its real and bank balances equal, so
    // an import moves both from a known start. The Book is built last, from the journal, accounts
    // and clock set up above.
    TImportTest()
    {
        accounts.setName(1, Courant);
        accounts.setOpeningText(1, QStringLiteral("1000"));
        accounts.setBalances(1, {1000.0, 1000.0});
        accounts.setName(2, Epargne);
        accounts.setOpeningText(2, QStringLiteral("500"));
        accounts.setBalances(2, {500.0, 500.0});
        accounts.setCurrency(DefaultCurrency::euro());
        models.setModes(settings::defaultModes());
        models.setExpensePosts({QStringLiteral("Loyer et Charges"), QStringLiteral("Nourriture")});
        models.setIncomePosts({QStringLiteral("Salaires"), QStringLiteral("Remboursements")});
        models.setRates(currency::firstRunRates());
        // The Book takes the accounts and clock by reference. Those fields must therefore outlive
        // m_book, which the declaration order below ensures.
        m_book = std::make_unique<Book>(journal(), accounts, clock);
    }

    // The screen is created and shown only on the first call. Later calls just re-activate the
    // same window, so tests keep one screen with its state between steps.
    TImport &open()
    {
        if (!m_screen) {
            m_screen = std::make_unique<TImport>(*m_book, models, files, prompts, help);
            m_activation = std::make_unique<WindowActivation>(*m_screen);
            m_screen->show();
        }
        // Activation runs on every call so that keyboard input in the test reaches this window.
        m_activation->activate();
        return *m_screen;
    }
    // Dereferences the screen unchecked: open() must have been called first.
    TImport &screen() const { return *m_screen; }
    Book &book() { return *m_book; }

    // A failed open is reported with EXPECT, not ASSERT, so the test goes on and the path is still
    // returned. The screen will then find the file missing or empty.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Names a file inside the temporary folder that no test writes, so reading it always fails.
    QString missingFile() const { return m_files.filePath(QStringLiteral("absent.csv")); }
    // "Choisir le fichier…" answered with this file.
    void choose(const QString &path)
    {
        // The answer is queued before the click because the chooser takes its answer from this
        // queue when the button opens it. With an empty queue the chooser gives up.
        files.answers.enqueue(path);
        QTest::mouseClick(button("BtChoisirFichier"), Qt::LeftButton);
    }
    // setCurrentIndex alone does not emit activated. The screen reacts to activation as a user's
    // choice, so the signal is emitted by hand. The ASSERT stops only this helper when the account
    // is missing.
    void chooseAccount(const QString &name) const
    {
        QComboBox *list = control<QComboBox>(screen(), "CbCompte");
        const int index = list->findText(name);
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QPushButton *button(const char *name) const { return control<QPushButton>(screen(), name); }
    QTableView *grid() const { return control<QTableView>(screen(), "GrLignes"); }
    QString counts() const { return control<QLabel>(screen(), "LbComptes")->text(); }
    QString format() const { return control<QLabel>(screen(), "LbFormat")->text(); }

    // The grid as shown: "x|line|state|date|label|amount|mode|post|existing", x being the tick ("[x]",
    // "[ ]" or "-" for a line that cannot be ticked).
    QStringList gridRows() const
    {
        // Each row is flattened to one string so whole grids compare in a single expectation and
        // print readably when they differ.
        QStringList rows;
        const QAbstractItemModel *model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // The tick column gives no CheckStateRole data at all for a line that cannot be
            // ticked. That invalid variant is shown as "-", which separates it from an unticked "[
            // ]".
            const QVariant tick = model->index(row, ImportLinesModel::Tick).data(Qt::CheckStateRole);
            QStringList cells{!tick.isValid()                    ? QStringLiteral("-")
                              : tick.toInt() == int(Qt::Checked) ? QStringLiteral("[x]")
                                                                 : QStringLiteral("[ ]")};
            // Every column from Line up to, but not including, ColumnCount is read as display
            // text. A column added to the model therefore changes every expected row.
            for (int column = ImportLinesModel::Line; column < ImportLinesModel::ColumnCount; ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Reads the account's operations over the whole of 1999, so any imported date in that year is
    // counted.
    std::vector<Operation> booked(const QString &account = Courant)
    {
        return journal().month(account, QDate(1999, 1, 1), QDate(1999, 12, 31));
    }

    // Must be set up before the click that opens the dialog. It hands the answer to the
    // namespace-level helper of the same name, bound to this screen.
    void whenDialogOpens(std::function<void(QDialog &)> answer)
    {
        talvane::whenDialogOpens(*m_screen, std::move(answer));
    }

    // These doubles are left open to the tests, so they can queue answers, read recorded prompts
    // and help topics, and change rates or the day.
    AccountBook accounts;
    EnvironmentModels models;
    FixedClock clock{QDate(1999, 3, 15)};
    RecordingPrompts prompts;
    RecordingHelp help;
    QueuedFileChooser files;

private:
    // The folder and every file written into it are removed when the fixture is destroyed.
    QTemporaryDir m_files;
    std::unique_ptr<Book> m_book;
    std::unique_ptr<TImport> m_screen;
    std::unique_ptr<WindowActivation> m_activation;
};

TEST_F(TImportTest, ABanksFileIsShownTickedWithSpaceChangedAndImportedThenReadAsPresent)
{
    open();
    const QString path =
        writeFile(QStringLiteral("releve.csv"), creditAgricole({Bakery, Salary, Withdrawal, Rent}));
    choose(path);
    // An empty prompt list shows the file was read without any error or question.
    ASSERT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(control<QLineEdit>(screen(), "EdFichier")->text(), QDir::toNativeSeparators(path));
    EXPECT_EQ(format(), QStringLiteral("Format : CSV (Crédit Agricole), Windows-1252"));
    // The modes are filled in from the labels, and the post column stays empty until the user
    // picks one.
    EXPECT_EQ(
        gridRows(),
        (QStringList{"[x]|6|nouvelle|05/03/1999|CARTE X1234 04/03 BOULANGERIE DU COIN|-1,20|CARTE BANCAIRE||",
                     "[x]|7|nouvelle|06/03/1999|VIREMENT SALAIRE MARS|1 620,00|VIREMENT||",
                     "[x]|8|nouvelle|08/03/1999|RETRAIT DAB 08/03 GARE|-20,00|LIQUIDE||",
                     "[x]|9|nouvelle|10/03/1999|PRLV LOYER MARS|-450,00|PRELEVEMENT||"}));
    EXPECT_EQ(counts(),
              QStringLiteral("4 lignes : 4 nouvelles, 0 à pointer, 0 déjà présente, 0 doublon probable, "
                             "0 rejetée, 0 ignorée"));
    // Without a current row, the Space and F2 presses below would have no row to act on.
    EXPECT_EQ(grid()->currentIndex().row(), 0) << "a grid with rows has a current row";
    EXPECT_EQ(grid()->model()->index(0, 3).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral(
                  "Ligne 6, nouvelle, 05/03/1999, CARTE X1234 04/03 BOULANGERIE DU COIN, -1,20, importée"));
    // The chosen file's folder is stored in the settings file and becomes the chooser's start
    // folder later in this test.
    EXPECT_EQ(settings::importFolder(book().settingsPath()), QFileInfo(path).absolutePath());

    // The withdrawal left out with Space, then taken again and left out again.
    grid()->setFocus(Qt::TabFocusReason);
    grid()->setCurrentIndex(grid()->model()->index(2, ImportLinesModel::Label));
    QTest::keyClick(grid(), Qt::Key_Space);
    // The "laissée de côté" count appears only while some line is left out. The first count above
    // has no such part.
    EXPECT_EQ(counts(),
              QStringLiteral("4 lignes : 3 nouvelles, 0 à pointer, 0 déjà présente, 0 doublon probable, "
                             "0 rejetée, 0 ignorée, 1 laissée de côté"));
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_TRUE(counts().startsWith(QStringLiteral("4 lignes : 4 nouvelles"))) << counts().toStdString();
    // A third press leaves the withdrawal out again, so the import below writes only three of the
    // four lines.
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_TRUE(gridRows()[2].startsWith(QStringLiteral("[ ]|8|"))) << gridRows()[2].toStdString();

    // The bakery's post chosen in the grid's list, with the keyboard (F2 opens it).
    grid()->setCurrentIndex(grid()->model()->index(0, ImportLinesModel::Post));
    QTest::keyClick(grid(), Qt::Key_F2);
    // The list is looked up by its object name among the grid's children. It exists only while the
    // cell editor opened by F2 is up.
    auto *list = grid()->findChild<QComboBox *>(QStringLiteral("ListeCellule"));
    ASSERT_NE(list, nullptr) << "F2 opens the post's list";
    // Salaires is an income post. It is missing from the list because the line is a debit.
    EXPECT_EQ(list->findText(QStringLiteral("Salaires")), -1) << "a debit takes an expense post";
    const int food = list->findText(QStringLiteral("Nourriture"));
    ASSERT_GE(food, 0);
    list->setCurrentIndex(food);
    emit list->activated(food);
    // Lets the grid commit the editor's choice to the model before the row is read back.
    QApplication::processEvents();
    EXPECT_TRUE(gridRows()[0].endsWith(QStringLiteral("|CARTE BANCAIRE|Nourriture|")))
        << gridRows()[0].toStdString();

    ASSERT_TRUE(button("BtImporter")->isEnabled());
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompts.last().kind, Kind::Information);
    EXPECT_TRUE(prompts.last().text.startsWith(
        QStringLiteral("Import terminé : 3 opérations ajoutées, 0 opération pointée.")))
        << prompts.last().text.toStdString();

    const std::vector<Operation> rows = booked();
    ASSERT_EQ(rows.size(), 3u);
    // Imported operations are written as cleared ("E"), which is why the bank balance moves as
    // well as the real one.
    for (const Operation &row : rows)
        EXPECT_EQ(row.cleared, QStringLiteral("E")) << row.label.toStdString();
    EXPECT_EQ(rows[0].post, QStringLiteral("Nourriture"));
    EXPECT_EQ(rows[2].label, QStringLiteral("PRLV LOYER MARS"));
    // 1000 - 1.20 + 1620 - 450, in both balances.
    EXPECT_DOUBLE_EQ(accounts.balances(1).real, 2168.8);
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 2168.8);

    // Read again at once: what was written shows as present; the file's import is told.
    EXPECT_TRUE(format().contains(QStringLiteral("Ce fichier a déjà été importé le 15/03/1999 à ")))
        << format().toStdString();
    // Only the tick, line and state columns are kept for comparison.
    QStringList states;
    for (const QString &row : gridRows())
        states << row.section(QLatin1Char('|'), 0, 2);
    // The withdrawal left out is offered again, ticked as any new line.
    EXPECT_EQ(states,
              (QStringList{"-|6|déjà présente", "-|7|déjà présente", "[x]|8|nouvelle", "-|9|déjà présente"}));
    EXPECT_EQ(counts(),
              QStringLiteral("4 lignes : 1 nouvelle, 0 à pointer, 3 déjà présentes, 0 doublon probable, "
                             "0 rejetée, 0 ignorée"));
    // Unticking the only new line leaves nothing to import.
    grid()->setCurrentIndex(grid()->model()->index(2, ImportLinesModel::Label));
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_FALSE(button("BtImporter")->isEnabled()) << "nothing ticked";

    // The next choice starts in the folder of this one.
    choose(path);
    EXPECT_EQ(files.startFolders.last(), QFileInfo(path).absolutePath());
}

// After an import whose file states its closing balance, the statement can be reconciled at once.
TEST_F(TImportTest, AFileWithItsClosingBalanceOffersToReconcileItsStatement)
{
    // The ledger balance of 970.00, dated by its DTASOF, is the closing balance behind the
    // reconcile offer. A single debit of 30 takes 1000 down to 970.
    const QByteArray ofx(
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS>"
        "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30002<ACCTID>123456</BANKACCTFROM>"
        "<BANKTRANLIST><DTSTART>19990301<DTEND>19990331"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305<TRNAMT>-30.00<FITID>A1<NAME>PRLV ASSURANCE"
        "</STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>970.00<DTASOF>19990310</LEDGERBAL>"
        "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n");
    open();
    // Stays empty unless the screen emits reconcileRequested, so has_value below proves the signal
    // fired.
    std::optional<std::tuple<QString, QDate, double>> requested;
    QObject::connect(&screen(), &TImport::reconcileRequested,
                     [&](const QString &account, QDate date, double end) {
                         requested = std::make_tuple(account, date, end);
                     });
    choose(writeFile(QStringLiteral("releve.ofx"), ofx));
    EXPECT_TRUE(button("BtRapprocher")->isHidden()) << "nothing to reconcile before the import";
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_FALSE(button("BtRapprocher")->isHidden());
    // The date in the button's name comes from the ledger balance's DTASOF, not from the
    // statement's end date.
    EXPECT_EQ(button("BtRapprocher")->accessibleName(), QStringLiteral("Rapprocher le relevé au 10/03/1999"));
    EXPECT_TRUE(button("BtRapprocher")->hasFocus()) << "Return takes the offer";
    QTest::keyClick(button("BtRapprocher"), Qt::Key_Space);
    ASSERT_TRUE(requested.has_value());
    // The account is COURANT because the account list was left on its first entry.
    EXPECT_EQ(*requested, std::make_tuple(Courant, QDate(1999, 3, 10), 970.0));

    // Another file read: the offer was for the one imported.
    choose(writeFile(QStringLiteral("releve.csv"), creditAgricole({Bakery})));
    EXPECT_TRUE(button("BtRapprocher")->isHidden());
}

TEST_F(TImportTest, AFileThatCannotBeReadIsToldAndTheScreenKeepsWhatItShowed)
{
    open();
    const QString path = writeFile(QStringLiteral("releve.csv"), creditAgricole({Bakery}));
    choose(path);
    const QStringList before = gridRows();
    ASSERT_EQ(before.size(), 1);
    // The screen is expected to say the file cannot be read, and neither the grid nor the file
    // field may change.
    choose(missingFile());
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.last().kind, Kind::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("ne peut pas être lu")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(gridRows(), before);
    EXPECT_EQ(control<QLineEdit>(screen(), "EdFichier")->text(), QDir::toNativeSeparators(path));

    // A chooser given up changes nothing either.
    prompts.clear();
    QTest::mouseClick(button("BtChoisirFichier"), Qt::LeftButton);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(gridRows(), before);
}

TEST_F(TImportTest, AnUnknownCsvAsksForItsColumnsAndTheAccountKeepsThemForTheNextFile)
{
    open();
    // This layout matches no known bank, so choosing the file opens the columns dialog. The
    // handler below answers that dialog.
    const QString path =
        writeFile(QStringLiteral("export.csv"),
                  "Jour|Quoi|Combien\n05/03/1999|MARCHE|-12.50\n06/03/1999|PHARMACIE|-8.00\n");
    QString problemBefore;
    bool okBefore = true;
    QStringList previewFirstRow;
    whenDialogOpens([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Colonnes du fichier"));
        // The separator is chosen first so the column lists hold the file's three fields.
        auto *separator = control<QComboBox>(dialog, "CbSeparateur");
        const int pipe = separator->findText(QStringLiteral("|"));
        separator->setCurrentIndex(pipe);
        emit separator->activated(pipe);
        // The amount column left empty: OK is refused and the problem is said.
        auto *amount = control<QComboBox>(dialog, "CbMontant");
        // Index 0 is the empty choice. Picking it leaves the amount without a column, which must
        // disable OK and fill the problem label.
        amount->setCurrentIndex(0);
        emit amount->activated(0);
        problemBefore = control<QLabel>(dialog, "LbProbleme")->text();
        okBefore = control<QPushButton>(dialog, "BtOk")->isEnabled();

        control<QSpinBox>(dialog, "SpPremiereLigne")->setValue(2);
        control<QCheckBox>(dialog, "CkEntete")->setChecked(false);
        const auto pick = [&](const char *name, int column) {
            auto *list = control<QComboBox>(dialog, name);
            // Date and amount entries hold their column as an int. The label list below is looked
            // up by the string "1".
            const int index = list->findData(column);
            ASSERT_GE(index, 0) << name;
            list->setCurrentIndex(index);
            emit list->activated(index);
        };
        pick("CbDate", 0);
        pick("CbMontant", 2);
        auto *label = control<QComboBox>(dialog, "CbLibelle");
        const int second = label->findData(QStringLiteral("1"));
        label->setCurrentIndex(second);
        emit label->activated(second);
        // The preview's first row still shows the header line, as the expectation below checks.
        auto *apercu = control<QTableWidget>(dialog, "GrApercu");
        for (int column = 0; column < apercu->columnCount(); ++column)
            previewFirstRow << apercu->item(0, column)->text();
        EXPECT_TRUE(control<QPushButton>(dialog, "BtOk")->isEnabled())
            << control<QLabel>(dialog, "LbProbleme")->text().toStdString();
        QTest::mouseClick(control<QPushButton>(dialog, "BtOk"), Qt::LeftButton);
    });
    choose(path);
    EXPECT_FALSE(okBefore);
    EXPECT_FALSE(problemBefore.isEmpty());
    EXPECT_EQ(previewFirstRow, (QStringList{"Jour", "Quoi", "Combien"}));
    ASSERT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    // No mode or post is filled in for these labels, so the last three columns are empty.
    EXPECT_EQ(gridRows(), (QStringList{"[x]|2|nouvelle|05/03/1999|MARCHE|-12,50|||",
                                       "[x]|3|nouvelle|06/03/1999|PHARMACIE|-8,00|||"}));
    EXPECT_TRUE(format().startsWith(QStringLiteral("Format : CSV (Colonnes choisies)")))
        << format().toStdString();
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    EXPECT_EQ(booked().size(), 2u);

    // The next file of this layout reads at once: no dialog.
    bool asked = false;
    // Any dialog is rejected here. If the dialog had been asked for, the grid would stay empty, so
    // both the flag and the rows show the stored columns were reused.
    whenDialogOpens([&](QDialog &dialog) {
        asked = true;
        dialog.reject();
    });
    choose(writeFile(QStringLiteral("export2.csv"), "Jour|Quoi|Combien\n07/03/1999|POSTE|-3.00\n"));
    EXPECT_FALSE(asked);
    EXPECT_EQ(gridRows(), QStringList{"[x]|2|nouvelle|07/03/1999|POSTE|-3,00|||"});
}

TEST_F(TImportTest, TheColumnsStepGivenUpShowsNothingOfTheFile)
{
    open();
    // Escape rejects the columns dialog, which must leave the screen as if no file had been
    // chosen.
    whenDialogOpens([](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    choose(writeFile(QStringLiteral("export.csv"), "Jour|Quoi|Combien\n05/03/1999|MARCHE|-12.50\n"));
    EXPECT_TRUE(gridRows().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(screen(), "EdFichier")->text().isEmpty());
    EXPECT_FALSE(button("BtImporter")->isEnabled());
}

TEST_F(TImportTest, AFileBoundToAnotherAccountIsAskedAboutAndCancelWritesNothing)
{
    open();
    // The file names account 00040123456. Importing it while COURANT is selected binds that number
    // to COURANT.
    const QString path = writeFile(QStringLiteral("bourso.csv"), Bourso);
    choose(path);
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_EQ(booked().size(), 1u);
    prompts.clear();

    // Choosing EPARGNE re-reads the shown file for that account, where its line is still new. The
    // question comes only at import time.
    chooseAccount(Epargne);
    ASSERT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gridRows().value(0).startsWith(QStringLiteral("[x]|2|nouvelle|")))
        << gridRows().value(0).toStdString();
    // No answer queued: the question's default, "Annuler".
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Confirm);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("00040123456")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(Courant));
    EXPECT_TRUE(booked(Epargne).empty());

    // The queued true answers the next confirmation, and the import goes ahead despite the binding
    // to COURANT.
    prompts.answerNext(true);
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    EXPECT_EQ(booked(Epargne).size(), 1u) << "OK imports all the same";
}

TEST_F(TImportTest, RejectedLinesAreNamedBeforeTheOthersAreImported)
{
    open();
    choose(writeFile(QStringLiteral("releve.csv"),
                     creditAgricole({Bakery, "31/02/1999;\"DATE IMPOSSIBLE\";5,00;;", Salary})));
    EXPECT_TRUE(counts().contains(QStringLiteral("1 rejetée"))) << counts().toStdString();
    EXPECT_TRUE(gridRows()[1].startsWith(QStringLiteral("-|7|rejetée|"))) << gridRows()[1].toStdString();
    EXPECT_TRUE(grid()
                    ->model()
                    ->index(1, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("Ligne 7, rejetée, ")));

    // Rejected lines are named before anything is written. With no answer queued, the question's
    // default stops the import.
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Confirm);
    EXPECT_TRUE(
        prompts.last().text.startsWith(QStringLiteral("Une ligne du fichier ne se lit pas (ligne 7 : ")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("). Importer les autres lignes ?")));
    EXPECT_TRUE(booked().empty());

    // After OK, the two readable lines are booked and the rejected line is skipped.
    prompts.answerNext(true);
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    EXPECT_EQ(booked().size(), 2u);
}

TEST_F(TImportTest, AnImportIsCancelledFromItsListAfterAConfirmation)
{
    open();
    choose(writeFile(QStringLiteral("releve.csv"), creditAgricole({Bakery, Salary})));
    QTest::mouseClick(button("BtImporter"), Qt::LeftButton);
    ASSERT_EQ(booked().size(), 2u);
    prompts.clear();

    QStringList listed;
    // Records every import shown in the list, then asks to cancel the first. Exactly one import
    // exists here.
    const auto cancelTheFirst = [&](QDialog &dialog) {
        auto *imports = control<QListWidget>(dialog, "LstImports");
        listed.clear();
        for (int row = 0; row < imports->count(); ++row)
            listed << imports->item(row)->text();
        QTest::mouseClick(control<QPushButton>(dialog, "BtAnnulerCetImport"), Qt::LeftButton);
    };
    // The confirmation left at its default: nothing is taken back.
    whenDialogOpens(cancelTheFirst);
    // The list dialog is answered by cancelTheFirst, then the confirmation falls to its default,
    // so the two operations stay.
    QTest::mouseClick(button("BtAnnulerImport"), Qt::LeftButton);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("15/03/1999 à ")));
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral(", releve.csv : 2 opérations ajoutées, 0 pointée")))
        << listed[0].toStdString();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, Kind::Confirm);
    EXPECT_EQ(booked().size(), 2u);

    // The answer is queued before the second attempt, so the confirmation accepts and the import's
    // two operations are removed.
    prompts.answerNext(true);
    whenDialogOpens(cancelTheFirst);
    QTest::mouseClick(button("BtAnnulerImport"), Qt::LeftButton);
    EXPECT_TRUE(booked().empty());
    EXPECT_EQ(prompts.last().kind, Kind::Information);
    // Removing the bakery debit and the salary credit brings the real balance back to its opening
    // 1000.
    EXPECT_DOUBLE_EQ(accounts.balances(1).real, 1000.0);
    // The file shown again: its lines are new once more.
    EXPECT_TRUE(counts().startsWith(QStringLiteral("2 lignes : 2 nouvelles"))) << counts().toStdString();

    prompts.clear();
    // With nothing left to cancel, the screen only says so: one Information-style text and no list
    // dialog.
    QTest::mouseClick(button("BtAnnulerImport"), Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1) << "nothing left to cancel: said, no list";
    EXPECT_EQ(prompts.last().text, QStringLiteral("Aucun import du compte « COURANT » n'est à annuler."));
}

TEST_F(TImportTest, TabFollowsTheScreenF1AsksItsHelpAndEscapeReturns)
{
    open();
    choose(writeFile(QStringLiteral("releve.csv"), creditAgricole({Bakery})));
    QWidget *first = control<QWidget>(screen(), "CbCompte");
    first->setFocus(Qt::TabFocusReason);
    QStringList visited{first->objectName()};
    // Presses Tab at most twelve times and stops when focus is back on the first control. A broken
    // cycle ends the loop instead of hanging.
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        visited << QApplication::focusWidget()->objectName();
    }
    // The file's account list is hidden: this file names no account.
    EXPECT_EQ(visited, (QStringList{"CbCompte", "EdFichier", "BtChoisirFichier", "GrLignes", "BtImporter",
                                    "BtAnnulerImport", "BtAide", "BtRetour"}));
    // Back on the first control by Tab: its hint on the status line.
    EXPECT_EQ(control<QStatusBar>(screen(), "StatusBar")->currentMessage(),
              QStringLiteral("Le compte qui reçoit les opérations du relevé"));
    // CbCompteFichier is hidden for this file but is still checked, so its label keeps a mnemonic
    // for files that name an account.
    for (const char *name : {"CbCompte", "EdFichier", "CbCompteFichier"}) {
        QWidget *box = control<QWidget>(screen(), name);
        const QList<QLabel *> labels = screen().findChildren<QLabel *>();
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(),
                        [&](QLabel *label) { return label->buddy() == box && label->text().contains(u'&'); }))
            << name << " has a label with a mnemonic";
    }

    // F1 is sent to whichever control has focus, so help answers from anywhere on the screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(help.topics(), QList<int>{TImport::HelpTopic});
    grid()->setFocus(Qt::TabFocusReason);
    // Escape is sent with the grid focused, so the grid does not swallow it before the screen can
    // close.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isVisible());
}

} // namespace
} // namespace talvane
