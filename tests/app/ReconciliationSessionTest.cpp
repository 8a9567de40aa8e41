// A month's statement imported into the whole program, then reconciled from the offer the import makes,
// as a user goes from one screen to the next.
#include "app/Program.h"
#include "core/DefaultCurrency.h"
#include "session/AccountBook.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/journal/TImport.h"
#include "ui/journal/TRapprochement.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Name given to account slot 1, the only account set up before the import.
const QString Courant = QStringLiteral("COURANT");

// March's statement: one direct debit of 30,00 and the balance it leaves, 970,00, on 10/03/1999.
const QByteArray
    MarchStatement("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS>"
                   "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30002<ACCTID>123456</BANKACCTFROM>"
                   "<BANKTRANLIST><DTSTART>19990301<DTEND>19990310"
                   "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305<TRNAMT>-30.00<FITID>A1<NAME>PRLV ASSURANCE"
                   "</STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>970.00<DTASOF>19990310</LEDGERBAL>"
                   "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n");

TEST(ReconciliationSessionTest, AnImportedStatementIsReconciledFromTheOfferAndClosed)
{
    ProgramFixture f;
    // Every later step needs the program running, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(f.startWithDefaultPassword());
    Program &program = f.program();
    AccountBook &accounts = program.accounts();
    // Account 1 starts in euros at 1000 on both balances, so after the statement's 30,00 debit its
    // 970,00 leaves no gap: 1000 - 30 = 970.
    accounts.setCurrency(DefaultCurrency::euro());
    accounts.setName(1, Courant);
    accounts.setOpeningText(1, QStringLiteral("1000"));
    accounts.setBalances(1, {1000.0, 1000.0});

    // The statement goes into a folder that QTemporaryDir removes when the test ends, and close()
    // flushes it before the import reads the path.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mars.ofx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MarchStatement);
    file.close();

    TImport &import = program.importScreen();
    program.open(Screen::Import);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&import));
    // Queued before the click that asks for a file, so the file choice is answered with this path.
    f.files.answers.enqueue(path);
    QTest::mouseClick(control<QPushButton>(import, "BtChoisirFichier"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(import, "BtImporter"), Qt::LeftButton);
    ASSERT_FALSE(f.prompts.isEmpty());
    EXPECT_TRUE(f.prompts.last().text.startsWith(QStringLiteral("Import terminé : 1 opération ajoutée")))
        << f.prompts.last().text.toStdString();
    // Cleared so that the check after the offer sees only prompts raised by opening the
    // reconciliation.
    f.prompts.clear();

    QPushButton *offer = control<QPushButton>(import, "BtRapprocher");
    ASSERT_TRUE(offer->isVisible());
    // The offer is taken from the keyboard, since Space activates a QPushButton.
    QTest::keyClick(offer, Qt::Key_Space);
    TRapprochement &reconciliation = program.reconciliationScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reconciliation));
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(QLatin1Char('\n')).toStdString();
    // The date comes from the statement's closing balance, the opening from account 1's balances
    // and the closing from the statement's 970,00; amounts show a space for thousands and a comma
    // for decimals.
    EXPECT_EQ(control<QLineEdit>(reconciliation, "EdDate")->text(), QStringLiteral("10/03/1999"));
    EXPECT_EQ(control<QLineEdit>(reconciliation, "EdSoldeInitial")->text(), QStringLiteral("1 000,00"));
    EXPECT_EQ(control<QLineEdit>(reconciliation, "EdSoldeFinal")->text(), QStringLiteral("970,00"));
    EXPECT_EQ(control<QLabel>(reconciliation, "LbEcart")->text(), QStringLiteral("Écart : 0,00"));

    QPushButton *finish = control<QPushButton>(reconciliation, "BtTerminer");
    ASSERT_TRUE(finish->isEnabled());
    // Closing numbers this reconciliation as statement 1 and moves the number field on to 2 for
    // the next one.
    QTest::mouseClick(finish, Qt::LeftButton);
    ASSERT_FALSE(f.prompts.isEmpty());
    EXPECT_EQ(f.prompts.last().text, QStringLiteral("Relevé n° 1 du 10/03/1999 rapproché."));
    EXPECT_EQ(control<QLineEdit>(reconciliation, "EdNumero")->text(), QStringLiteral("2"));
}

} // namespace
} // namespace talvane
