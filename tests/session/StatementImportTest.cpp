/*
 * Drives StatementImport from raw export bytes to journal rows. preview reads a file for an
 * account and matches each bank line against the journal, giving an ImportPreview of lines with
 * states, candidates and counts; import then writes new lines or points existing ones, and the
 * account balances follow. The fixture rebuilds two opened accounts, default modes, a fixed clock
 * and an empty journal for every test. Helpers build cp1252 bank exports and flatten each line to
 * "state|date|cents", so expectations compare as string lists.
 */
#include "session/StatementImport.h"

#include "core/DefaultCurrency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "support/FixedClock.h"
#include "support/JournalFixture.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace talvane {

namespace {

// Account names passed to preview and rows; COURANT is the default account of both helpers.
const QString Courant = QStringLiteral("COURANT");
const QString Livret = QStringLiteral("LIVRET");

// Encodes as windows-1252 so accented header text and the non-breaking space become single bytes,
// the way a French bank's export stores them.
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
    for (const QString &row : rows)
        text += row + QStringLiteral("\r\n");
    return cp1252(text);
}

// A debit of 1,20 in the third column, which the preview reports as -120 cents.
const QString Bakery = QStringLiteral("05/03/1999;\"CARTE X1234 04/03 BOULANGERIE DU COIN\";1,20;;");
// A credit in the fourth column, written with a non-breaking space as the thousands separator; 1
// 620,00 is read as 162000 cents.
const QString Salary = QStringLiteral("06/03/1999;\"VIREMENT SALAIRE MARS\";;1\u00A0620,00;");
const QString Withdrawal = QStringLiteral("08/03/1999;\"RETRAIT DAB 08/03 GARE\";20,00;;");
// Its label is longer than 40 characters, so the written row is expected to keep only the first
// 40.
const QString Rent =
    QStringLiteral("10/03/1999;\"PRLV SEPA LOYER DES TILLEULS MARS 1999 APPARTEMENT 12\";450,00;;");

// The lines' states, as "nouvelle|05/03/1999|-120" (the amount in cents as the bank states it).
QStringList states(const ImportPreview &preview)
{
    QStringList result;
    // The cents are printed signed as the bank states them, so debits show negative.
    for (const ImportLine &line : preview.lines)
        result << QStringLiteral("%1|%2|%3")
                      .arg(stateText(line.state), line.bank.booking.toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(line.bank.cents);
    return result;
}

// COURANT opened with 100 and LIVRET with 50, with the usual modes and an empty journal.
class StatementImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the first two slots are filled; the rest of the table stays value-initialised.
        AccountBook::SlotArray table{};
        table[0] = {Courant, QStringLiteral("100"), {100, 100}};
        table[1] = {Livret, QStringLiteral("50"), {50, 50}};
        accounts.setSlots(table);
        accounts.setCurrency(DefaultCurrency::euro());
        models.setModes(settings::defaultModes());
    }

    // Defaults to COURANT, a fixed file name and empty read options, so the layout is detected
    // from the bytes themselves.
    ImportPreview preview(const QByteArray &bytes, const QString &account = Courant,
                          const statements::ReadOptions &options = {})
    {
        return importer.preview(account, QStringLiteral("releve.csv"), bytes, options);
    }
    // The range spans every date the tests use, so this returns every row written for the account.
    std::vector<Operation> rows(const QString &account = Courant)
    {
        return fixture.journal().month(account, QDate(1998, 1, 1), QDate(2000, 12, 31));
    }

    JournalFixture fixture;
    AccountBook accounts;
    EnvironmentModels models;
    // Pins today to 15/03/1999, so the date recorded for an already imported file can be compared
    // exactly.
    FixedClock clock{QDate(1999, 3, 15)};
    // book and importer are built from the members above them, so these declarations must stay
    // after fixture, accounts, models and clock.
    Book book{fixture.journal(), accounts, clock};
    StatementImport importer{book, models};
};

TEST_F(StatementImportTest, ABanksExportIsWrittenClearedWithItsModesAndTheBalancesMove)
{
    // Four lines in file order: a card payment, a salary credit, a cash withdrawal and a direct
    // debit.
    const ImportPreview first = preview(creditAgricole({Bakery, Salary, Withdrawal, Rent}));
    EXPECT_EQ(first.reading.preset, QStringLiteral("Crédit Agricole"));
    EXPECT_EQ(states(first), (QStringList{"nouvelle|05/03/1999|-120", "nouvelle|06/03/1999|162000",
                                          "nouvelle|08/03/1999|-2000", "nouvelle|10/03/1999|-45000"}));
    EXPECT_EQ(first.counts().added, 4);
    importer.import(first);
    const std::vector<Operation> written = rows();
    ASSERT_EQ(written.size(), 4u);
    QStringList modes;
    for (const Operation &row : written) {
        EXPECT_TRUE(row.isCleared()) << "the bank booked it";
        // Every written label is capped at 40 characters.
        EXPECT_LE(row.label.size(), 40);
        modes << row.mode;
    }
    // One mode per written row, in file order, each taken from the default modes set in SetUp.
    EXPECT_EQ(modes, (QStringList{"CARTE BANCAIRE", "VIREMENT", "LIQUIDE", "PRELEVEMENT"}));
    EXPECT_EQ(written[3].label, QStringLiteral("PRLV SEPA LOYER DES TILLEULS MARS 1999 A"));
    // 100 - 1.20 + 1620 - 20 - 450, in both balances.
    EXPECT_DOUBLE_EQ(accounts.balances(1).real, 1248.8);
    // The imported rows are cleared, so the bank balance moves with the real one.
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 1248.8);
}

TEST_F(StatementImportTest, TheSameFileAgainAddsNothingAndSaysWhenItWasImported)
{
    const QByteArray file = creditAgricole({Bakery, Salary});
    importer.import(preview(file));
    // The same bytes again: every line is found in the journal, and the preview reports the
    // earlier import with today's date.
    const ImportPreview again = preview(file);
    EXPECT_EQ(states(again),
              (QStringList{"déjà présente|05/03/1999|-120", "déjà présente|06/03/1999|162000"}));
    ASSERT_TRUE(again.alreadyImportedOn.has_value());
    EXPECT_EQ(again.alreadyImportedOn->date(), clock.today());
    EXPECT_EQ(again.counts().added, 0);
    // A preview with nothing new writes nothing, so the journal still holds the first two rows.
    importer.import(again);
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(StatementImportTest, AnOverlappingExportAddsOnlyItsNewLines)
{
    importer.import(preview(creditAgricole({Bakery, Salary, Withdrawal})));
    // SALARY and WITHDRAWAL are already in the journal and only RENT is new. alreadyImportedOn
    // stays empty because these bytes differ from the first file's.
    const ImportPreview overlap = preview(creditAgricole({Salary, Withdrawal, Rent}));
    EXPECT_EQ(states(overlap), (QStringList{"déjà présente|06/03/1999|162000",
                                            "déjà présente|08/03/1999|-2000", "nouvelle|10/03/1999|-45000"}));
    EXPECT_FALSE(overlap.alreadyImportedOn.has_value()) << "another file";
    importer.import(overlap);
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(StatementImportTest, TwoIdenticalWithdrawalsOfOneDayStayTwoAndAThirdLaterAddsOne)
{
    // Two identical same-day withdrawals are both written. A later file with three of them adds
    // just one, so matching counts occurrences instead of treating equal lines as one.
    importer.import(preview(creditAgricole({Withdrawal, Withdrawal})));
    EXPECT_EQ(rows().size(), 2u);
    const ImportPreview third = preview(creditAgricole({Withdrawal, Withdrawal, Withdrawal}));
    EXPECT_EQ(third.counts().added, 1);
    importer.import(third);
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(StatementImportTest, AChequeTypedByHandIsPointedByItsNumberAndKeepsItsLabel)
{
    // Typed by hand on 20/02 with its own label. The bank line below is dated 08/03 and carries
    // the same number 1234, which is what is expected to find it.
    Operation cheque = JournalFixture::debit(Courant, QDate(1999, 2, 20), 40, QStringLiteral("CADEAUX"));
    cheque.mode = QStringLiteral("CHEQUE");
    cheque.cheque = 1234;
    cheque.label = QStringLiteral("ANNIVERSAIRE PAUL");
    const qint64 number = book.add(cheque);
    // QIF fields: D is the date, T the amount, N the cheque number and P the payee, and ^ ends the
    // record.
    const QByteArray qif =
        cp1252(QStringLiteral("!Type:Bank\r\nD08/03/1999\r\nT-40.00\r\nN1234\r\nPCHEQUE 1234\r\n^\r\n"));
    const ImportPreview pointing = preview(qif);
    ASSERT_EQ(pointing.lines.size(), 1u);
    EXPECT_EQ(pointing.lines[0].state, ImportState::ToPoint);
    ASSERT_EQ(pointing.lines[0].candidates.size(), 1u);
    EXPECT_EQ(pointing.lines[0].candidates[0].number, number);
    // The single candidate comes pre-ticked, so import points it without any choice from the user.
    EXPECT_TRUE(pointing.lines[0].ticked);
    importer.import(pointing);
    const std::vector<Operation> after = rows();
    ASSERT_EQ(after.size(), 1u) << "pointed, not added";
    EXPECT_TRUE(after[0].isCleared());
    EXPECT_EQ(after[0].label, QStringLiteral("ANNIVERSAIRE PAUL"));
    // Only the cheque is cleared: 100 - 40 leaves 60 in the bank balance.
    EXPECT_DOUBLE_EQ(accounts.balances(1).bank, 60.0);
}

TEST_F(StatementImportTest, ABookInFrancsGetsTheAmountsConvertedAsAnEntryWould)
{
    // Switching currency after SetUp makes the book hold francs while the export is in euros.
    accounts.setCurrency(DefaultCurrency(DefaultCurrency::FrancCode));
    importer.import(preview(creditAgricole({Withdrawal})));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_NEAR(*rows()[0].debit, 131.1914, 0.0001); // 20 euros at 6.55957
}

TEST_F(StatementImportTest, ABookInFrancsPointsAChequeTypedInFrancsFromTheBanksEuros)
{
    accounts.setCurrency(DefaultCurrency(DefaultCurrency::FrancCode));
    // The cheque is typed in francs. This QIF is plain ASCII and uses month/day/year dates.
    Operation cheque = JournalFixture::debit(Courant, QDate(1999, 2, 20), 962.89);
    cheque.mode = QStringLiteral("CHEQUE");
    cheque.cheque = 1000111;
    book.add(cheque);
    // 146.79 euros are 962.89 francs to the cent.
    const ImportPreview pointing =
        preview(QByteArray("!Type:Bank\r\nD02/25/1999\r\nT-146.79\r\nN1000111\r\nPCHEQUE 1000111\r\n^\r\n"));
    ASSERT_EQ(pointing.lines.size(), 1u);
    // Pointing requires the bank's euros, once converted, to equal the typed francs to the cent.
    EXPECT_EQ(stateText(pointing.lines[0].state), QStringLiteral("à pointer"));
}

TEST_F(StatementImportTest, APostIsProposedFromTheAccountsPastOperationsWithTheSameLabel)
{
    // Same merchant as the bakery line, but in mixed case, with another card number and another
    // date. The test still expects its post to be proposed, while the salary, with no past match,
    // gets none.
    Operation past = JournalFixture::debit(Courant, QDate(1999, 2, 5), 1.1, QStringLiteral("ALIMENTATION"));
    past.label = QStringLiteral("Carte X9999 03/02 Boulangerie du coin");
    book.add(past);
    const ImportPreview file = preview(creditAgricole({Bakery, Salary}));
    EXPECT_EQ(file.lines[0].row.post, QStringLiteral("ALIMENTATION"));
    EXPECT_TRUE(file.lines[1].row.post.isEmpty());
}

TEST_F(StatementImportTest, TheFirstImportBindsTheFilesAccountAndAnotherAccountIsWarnedOf)
{
    // A semicolon layout with an accountNum column; the preview takes that column as the file's
    // key.
    const QByteArray bourso = QByteArray(
        "dateOp;dateVal;label;category;categoryParent;supplierFound;amount;accountNum;accountLabel;"
        "accountbalance\n"
        "1999-03-05;1999-03-05;\"CARTE 04/03/99 MARCHE\";;;;-12,50;00040123456;Courant;100\n");
    const ImportPreview first = preview(bourso);
    EXPECT_EQ(first.fileKey, QStringLiteral("00040123456"));
    EXPECT_TRUE(first.accountWarning().isEmpty());
    // Importing binds the key to COURANT. A later preview of the same file for LIVRET then warns,
    // naming both the key and the bound account.
    importer.import(first);
    const ImportPreview elsewhere = preview(bourso, Livret);
    EXPECT_TRUE(elsewhere.accountWarning().contains(QStringLiteral("00040123456")))
        << elsewhere.accountWarning().toStdString();
    EXPECT_TRUE(elsewhere.accountWarning().contains(Courant));
}

TEST_F(StatementImportTest, AnUnknownLayoutAsksForItsColumnsOnceAndTheAccountRemembersThem)
{
    // Pipe-separated columns with title-row names that match no known layout.
    const QByteArray file("Jour|Quoi|Combien\n05/03/1999|MARCHE|-12.50\n06/03/1999|PHARMACIE|-8.00\n");
    const ImportPreview unknown = preview(file);
    EXPECT_TRUE(unknown.reading.needsMapping);
    EXPECT_TRUE(unknown.lines.empty());
    // Starts from the proposed mapping and overrides it. Column indexes are zero-based, the label
    // is a list of columns, and firstRecord 1 with header false skips the title row as a non-data
    // line.
    statements::CsvMapping mapping = statements::proposedMapping(file);
    mapping.separator = QLatin1Char('|');
    mapping.firstRecord = 1;
    mapping.header = false;
    mapping.booking = 0;
    mapping.label = {1};
    mapping.amount = 2;
    // An empty problem text means the mapping is usable; otherwise the text is printed.
    ASSERT_TRUE(statements::mappingProblem(mapping).isEmpty())
        << statements::mappingProblem(mapping).toStdString();
    // Read options carry the mapping and leave the second field empty.
    const ImportPreview mapped = preview(file, Courant, {mapping, {}});
    EXPECT_EQ(states(mapped), (QStringList{"nouvelle|05/03/1999|-1250", "nouvelle|06/03/1999|-800"}));
    importer.import(mapped);
    // No mapping is passed this time; after the import, the columns saved for COURANT are expected
    // to be applied.
    const ImportPreview next = preview(QByteArray("Jour|Quoi|Combien\n07/03/1999|POSTE|-3.00\n"));
    EXPECT_FALSE(next.reading.needsMapping) << "the account's columns are remembered";
    EXPECT_EQ(states(next), QStringList{"nouvelle|07/03/1999|-300"});
}

TEST_F(StatementImportTest, RejectedLinesAreListedWithTheirLineAndTheOthersStillCount)
{
    // 31/02 is not a date, and 5,123 has three decimals; both lines are rejected, while the bakery
    // line still counts as added.
    const ImportPreview file = preview(creditAgricole(
        {Bakery, "31/02/1999;\"DATE IMPOSSIBLE\";5,00;;", "07/03/1999;\"TROIS DECIMALES\";5,123;;"}));
    EXPECT_EQ(file.counts().rejected, 2);
    EXPECT_EQ(file.counts().added, 1);
    QStringList reasons;
    for (const ImportLine &line : file.lines) {
        if (line.state == ImportState::Rejected)
            reasons << QStringLiteral("%1: %2").arg(line.fileLine).arg(line.reason);
    }
    ASSERT_EQ(reasons.size(), 2);
    EXPECT_TRUE(reasons[0].startsWith(QStringLiteral("7: "))) << reasons[0].toStdString();
    EXPECT_TRUE(reasons[1].contains(QStringLiteral("décimales"))) << reasons[1].toStdString();
}

TEST_F(StatementImportTest, AFileRefusedAsAWholeSaysWhyAndAnUnknownAccountIsNamed)
{
    // Returns the UserError message, or an empty string if the preview succeeds.
    const auto refusal = [&](const QByteArray &bytes, const QString &account) {
        try {
            preview(bytes, account);
        } catch (const UserError &error) {
            return error.message();
        }
        return QString();
    };
    // An HTML page is refused as a whole, and the message calls it a web page.
    EXPECT_TRUE(refusal("<!DOCTYPE html><html><body>Relevé</body></html>", Courant)
                    .contains(QStringLiteral("page web")));
    EXPECT_TRUE(
        refusal(creditAgricole({Bakery}), QStringLiteral("INCONNU")).contains(QStringLiteral("INCONNU")));
    // Neither refusal wrote anything to the journal.
    EXPECT_TRUE(rows().empty());
}

TEST_F(StatementImportTest, TheFilesClosingBalanceIsComparedWithTheBookAtItsDate)
{
    // A minimal SGML OFX: one debit of 30.00 on 05/03 and a ledger balance as of 10/03 set by the
    // argument.
    const auto ofx = [](const char *ledger) {
        return QByteArray(
                   "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS>"
                   "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30002<ACCTID>123456</BANKACCTFROM>"
                   "<BANKTRANLIST><DTSTART>19990301<DTEND>19990331"
                   "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>19990305<TRNAMT>-30.00<FITID>A1<NAME>PRLV ASSURANCE"
                   "</STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>") +
               ledger + "<DTASOF>19990310</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
    };
    // A row cleared after the statement's date does not count at that date.
    Operation later = JournalFixture::debit(Courant, QDate(1999, 3, 12), 5);
    later.cleared = QStringLiteral("E");
    book.add(later);
    // rows()[0] is the only row at this point, the one just added.
    book.toggleCleared(*rows()[0].number);
    const ImportPreview agreeing = preview(ofx("70.00"));
    importer.import(agreeing);
    // Compares the file's ledger balance with the book at the ledger's date. The row dated 12/03
    // falls after 10/03, so the book shows 100 - 30.
    const std::optional<BalanceCheck> check = importer.balanceCheck(agreeing);
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->date, QDate(1999, 3, 10));
    EXPECT_DOUBLE_EQ(check->book, 70.0); // 100 - 30
    EXPECT_NEAR(check->difference(), 0.0, 1e-9);
    const ImportPreview other = preview(ofx("69.00"));
    // This preview is never imported, and its debit is already in the book. The ledger of 69
    // against a book of 70 gives -1, so the difference is the file's figure minus the book's.
    EXPECT_NEAR(importer.balanceCheck(other)->difference(), -1.0, 1e-9);
}

TEST_F(StatementImportTest, TooLargeAFileIsRefusedBeforeItIsRead)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("gros.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(creditAgricole({Bakery, Salary}));
    file.close();
    // 64 bytes is smaller than the two-row export, so preview from a path must throw before
    // reading, with a message naming the file.
    importer.setMaximumBytes(64);
    try {
        importer.preview(Courant, path);
        // Reached only if preview returned instead of throwing.
        ADD_FAILURE() << "read";
    } catch (const UserError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("gros.csv"))) << error.message().toStdString();
    }
}

} // namespace

} // namespace talvane
