// talvane99 --import, run as a script runs it: the real binary, the password on standard input, no display.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Path of the built program, set at compile time through the TALVANE_BINARY macro; each run starts
// it as a separate process.
const QString Binary = QStringLiteral(TALVANE_BINARY);

// A book of two accounts in euros whose password is "ABC" (stored in the older form).
const QByteArray Settings = "[Comptes]\r\nNOM1=COURANT\r\nSOLDE1=100.00\r\nNOM2=LIVRET\r\nSOLDE2=50.00\r\n"
                            "[DeviseDefaut]\r\nDevise=18\r\n[Code]\r\nPasse=656667\r\n";

// The statement files are written in Windows-1252, so their accented headers such as Libellé and
// Débit are single non-UTF-8 bytes on disk, and the import must read that encoding to recognise
// them.
QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// A Crédit Agricole export with two identical withdrawals of one day.
const QString Statement = QStringLiteral("Date;Libellé;Débit euros;Crédit euros;\r\n"
                                         "05/03/2026;\"CARTE X1234 04/03 BOULANGERIE\";1,20;;\r\n"
                                         "06/03/2026;\"VIREMENT SALAIRE\";;1620,00;\r\n"
                                         "06/03/2026;\"RETRAIT DAB GARE\";20,00;;\r\n"
                                         "06/03/2026;\"RETRAIT DAB GARE\";20,00;;\r\n");
const QString Unreadable = QStringLiteral("31/02/2026;\"DATE IMPOSSIBLE\";5,00;;\r\n");
// A BoursoBank export, which names its account.
const QByteArray Bourso =
    "dateOp;dateVal;label;category;categoryParent;supplierFound;amount;accountNum;"
    "accountLabel;accountbalance\n"
    "2026-03-05;2026-03-05;\"CARTE 04/03/26 MARCHE\";;;;-12,50;00040123456;Courant;100\n";

// exitCode stays -1 when the process did not finish within the wait, and becomes -2 when it ended
// abnormally, so neither can be taken for a code the program returned.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary home and book folder, so imports and the lock file of one test
// never reach another.
class ImportCommandTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A temporary folder can fail to be created; the ASSERT in SetUp stops the test before
        // anything is written.
        ASSERT_TRUE(home.isValid() && place.isValid());
        // livre holds the book's settings file and is passed as --data-dir, and the statements lie
        // beside it in place.
        QDir(place.path()).mkdir(QStringLiteral("livre"));
        write(QStringLiteral("livre/Talvane.INI"), Settings);
        write(QStringLiteral("ca.csv"), cp1252(Statement));
        // rejet.csv is ca.csv plus the unreadable line, so its first four lines are the same
        // operations as ca.csv.
        write(QStringLiteral("rejet.csv"), cp1252(Statement + Unreadable));
        write(QStringLiteral("bourso.csv"), Bourso);
    }
    // A failing ASSERT here returns only from this helper; the QFile closes at the end of scope,
    // so the bytes are on disk before any run reads them.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(place.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString book() const { return place.filePath(QStringLiteral("livre")); }

    // The default password ends with a newline so that the program can read it as one whole line
    // from standard input.
    Outcome run(const QStringList &options, const QByteArray &password = "ABC\n")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME points to an empty temporary folder, so anything the program keeps under the home
        // folder stays within this test.
        env.insert(QStringLiteral("HOME"), home.path());
        // With DISPLAY and QT_QPA_PLATFORM removed, no display is available, so the import must do
        // its whole work without any window.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(Binary, QStringList{QStringLiteral("--data-dir"), book()} + options);
        // Closing the write channel after the password gives the program end of input after one
        // line instead of leaving it waiting for more.
        process.write(password);
        process.closeWriteChannel();
        Outcome result;
        // A process still running after 30 s is killed and reaped; the outcome keeps exitCode -1
        // and a note in err instead of the streams.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            result.err = QStringLiteral("(still running after 30 s)");
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // Builds --import FILE --compte ACCOUNT followed by any extra options; run puts --data-dir and
    // the book folder in front.
    Outcome import(const QString &file, const QString &account, const QStringList &more = {})
    {
        return run(QStringList{QStringLiteral("--import"), place.filePath(file), QStringLiteral("--compte"),
                               account} +
                   more);
    }
    // The lines' states as the JSON of a simulation gives them.
    QStringList states(const QString &file, const QString &account = QStringLiteral("COURANT"))
    {
        // A JSON simulation writes nothing, so it can be run after another command to see what
        // that command left: nouvelle for a line not yet in the book, déjà présente for one
        // already there; output that is not JSON gives an empty list.
        const Outcome simulated =
            import(file, account, {QStringLiteral("--simulation"), QStringLiteral("--json")});
        const QJsonObject object = QJsonDocument::fromJson(simulated.out.toUtf8()).object();
        QStringList result;
        for (const QJsonValue &line : object.value(QStringLiteral("lignes")).toArray())
            result << line.toObject().value(QStringLiteral("etat")).toString();
        return result;
    }

    QTemporaryDir home;
    QTemporaryDir place;
};

TEST_F(ImportCommandTest, ASimulationWritesNothingAndTheImportThenAddsEveryLineOnce)
{
    const Outcome simulated =
        import(QStringLiteral("ca.csv"), QStringLiteral("COURANT"), {QStringLiteral("--simulation")});
    EXPECT_EQ(simulated.exitCode, 0) << simulated.err.toStdString();
    // Four lines are counted, so the two identical withdrawals are not merged into one.
    EXPECT_TRUE(
        simulated.out.contains(QStringLiteral("Relevé « ca.csv » : CSV (Crédit Agricole), 4 lignes.")))
        << simulated.out.toStdString();
    EXPECT_TRUE(simulated.out.contains(QStringLiteral("Simulation : rien n'a été écrit.")));
    EXPECT_EQ(states(QStringLiteral("ca.csv")), QStringList(4, QStringLiteral("nouvelle")));

    const Outcome imported = import(QStringLiteral("ca.csv"), QStringLiteral("COURANT"));
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(
        imported.out.contains(QStringLiteral("Import terminé : 4 opérations ajoutées, 0 opération pointée.")))
        << imported.out.toStdString();
    // After the import every line, both identical withdrawals included, is found in the book.
    EXPECT_EQ(states(QStringLiteral("ca.csv")), QStringList(4, QStringLiteral("déjà présente")));

    // The third run recognises the file as already imported and adds nothing, which leaves the
    // balances below at the result of a single import.
    const Outcome again = import(QStringLiteral("ca.csv"), QStringLiteral("COURANT"));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("Ce fichier a déjà été importé le ")))
        << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Rien de nouveau à importer.")));
    // The balances of the settings file follow: 100 - 1.20 + 1620 - 20 - 20.
    QFile settings(place.filePath(QStringLiteral("livre/Talvane.INI")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    // Both the real and the bank balance of account 1 take the imported amounts, written with two
    // decimals.
    EXPECT_TRUE(text.contains("CptReel1=1678.80")) << text.toStdString();
    EXPECT_TRUE(text.contains("CptBank1=1678.80"));
}

TEST_F(ImportCommandTest, TheJsonGivesEachLineWithItsNumberDateAmountAndTheCounts)
{
    const Outcome simulated = import(QStringLiteral("rejet.csv"), QStringLiteral("COURANT"),
                                     {QStringLiteral("--simulation"), QStringLiteral("--json")});
    const QJsonObject object = QJsonDocument::fromJson(simulated.out.toUtf8()).object();
    EXPECT_EQ(object.value(QStringLiteral("format")).toString(), QStringLiteral("CSV"));
    EXPECT_EQ(object.value(QStringLiteral("presentation")).toString(), QStringLiteral("Crédit Agricole"));
    const QJsonArray lines = object.value(QStringLiteral("lignes")).toArray();
    ASSERT_EQ(lines.size(), 5);
    const QJsonObject first = lines[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("ligne")).toInt(), 2);
    EXPECT_EQ(first.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-05"));
    // The debit column's 1,20 is given as a signed amount with a dot: -1.20; a credit stays
    // positive, as the next check shows for 1620.00.
    EXPECT_EQ(first.value(QStringLiteral("montant")).toString(), QStringLiteral("-1.20"));
    EXPECT_EQ(first.value(QStringLiteral("libelle")).toString(),
              QStringLiteral("CARTE X1234 04/03 BOULANGERIE"));
    EXPECT_EQ(lines[1].toObject().value(QStringLiteral("montant")).toString(), QStringLiteral("1620.00"));
    const QJsonObject rejected = lines[4].toObject();
    EXPECT_EQ(rejected.value(QStringLiteral("ligne")).toInt(), 6);
    EXPECT_EQ(rejected.value(QStringLiteral("etat")).toString(), QStringLiteral("rejetée"));
    EXPECT_TRUE(rejected.value(QStringLiteral("motif")).toString().contains(QStringLiteral("31/02/2026")));
    const QJsonObject counts = object.value(QStringLiteral("comptes")).toObject();
    EXPECT_EQ(counts.value(QStringLiteral("lignes")).toInt(), 5);
    EXPECT_EQ(counts.value(QStringLiteral("nouvelles")).toInt(), 4);
    EXPECT_EQ(counts.value(QStringLiteral("rejetees")).toInt(), 1);
}

// Each refusal: its exit code, what standard error says, and that a simulation afterwards still finds every
// line new (nothing was written).
struct Refusal
{
    // name becomes the case's test name, run starts the program in the case's own way, exitCode is
    // the code expected, and said is a text standard error must contain.
    const char *name;
    std::function<Outcome(ImportCommandTest &)> run;
    int exitCode;
    const char *said;
};

// Lets gtest print a case by its name instead of the raw bytes of the struct and its
// std::function.
void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

// Inherits ImportCommandTest's SetUp, so every case starts from freshly written files.
class ImportRefusalTest : public ImportCommandTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(ImportRefusalTest, IsToldWithItsExitCodeAndWritesNothing)
{
    const Refusal &refusal = GetParam();
    const Outcome refused = refusal.run(*this);
    EXPECT_EQ(refused.exitCode, refusal.exitCode) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8(refusal.said))) << refused.err.toStdString();
    // ca.csv shares its four lines with rejet.csv, so for the rejected-lines case this shows that
    // one bad line keeps the four good ones out of the book as well.
    EXPECT_EQ(states(QStringLiteral("ca.csv")), QStringList(4, QStringLiteral("nouvelle")));
}

// Refusals of the book or its content end with exit code 1; misused options end with 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusalTest,
    ::testing::Values(
        Refusal{"WrongPassword",
                [](ImportCommandTest &test) {
                    // The same import as the others, but with XYZ on standard input instead of
                    // ABC.
                    return test.run({QStringLiteral("--import"),
                                     test.place.filePath(QStringLiteral("ca.csv")),
                                     QStringLiteral("--compte"), QStringLiteral("COURANT")},
                                    "XYZ\n");
                },
                1, "Mot de passe incorrect"},
        Refusal{"UnknownAccount",
                [](ImportCommandTest &test) {
                    // The settings file names only COURANT and LIVRET.
                    return test.import(QStringLiteral("ca.csv"), QStringLiteral("EPARGNE"));
                },
                1, "Le compte « EPARGNE » n'existe pas."},
        Refusal{"RejectedLines",
                [](ImportCommandTest &test) {
                    // Without --forcer, the single unreadable line stops the whole import.
                    return test.import(QStringLiteral("rejet.csv"), QStringLiteral("COURANT"));
                },
                1, "Une ligne du fichier ne se lit pas : rien n'a été importé (--forcer"},
        Refusal{"MissingFile",
                [](ImportCommandTest &test) {
                    // The error must name the file that cannot be found.
                    return test.import(QStringLiteral("absent.csv"), QStringLiteral("COURANT"));
                },
                1, "absent.csv"},
        Refusal{"AccountWithoutImport",
                [](ImportCommandTest &test) {
                    return test.run({QStringLiteral("--compte"), QStringLiteral("COURANT")});
                },
                2, "l'option --compte ne va qu'avec --import."},
        Refusal{
            "ImportWithoutAccount",
            [](ImportCommandTest &test) {
                return test.run({QStringLiteral("--import"), test.place.filePath(QStringLiteral("ca.csv"))});
            },
            2, "l'option --import demande le compte qui reçoit l'import : --compte NOM."}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(ImportCommandTest, RejectedLinesAreLeftOutWhenForced)
{
    const Outcome forced =
        import(QStringLiteral("rejet.csv"), QStringLiteral("COURANT"), {QStringLiteral("--forcer")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.out.contains(QStringLiteral("ligne 6 rejetée"))) << forced.out.toStdString();
    EXPECT_EQ(states(QStringLiteral("ca.csv")), QStringList(4, QStringLiteral("déjà présente")));
}

// After bourso.csv, whose lines carry account number 00040123456, is imported into COURANT, a file
// with the same number sent to LIVRET is refused, naming both the number and COURANT.
TEST_F(ImportCommandTest, AFileOfAnotherAccountIsRefusedNamingBothUnlessForced)
{
    ASSERT_EQ(import(QStringLiteral("bourso.csv"), QStringLiteral("COURANT")).exitCode, 0);
    // The changed amount makes the second file's line a different operation from the one already
    // imported.
    write(QStringLiteral("bourso2.csv"), QByteArray(Bourso).replace("-12,50", "-13,50"));
    const Outcome refused = import(QStringLiteral("bourso2.csv"), QStringLiteral("LIVRET"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("00040123456")) &&
                refused.err.contains(QStringLiteral("COURANT")))
        << refused.err.toStdString();
    // The refusal wrote nothing: the line is still new for LIVRET.
    EXPECT_EQ(states(QStringLiteral("bourso2.csv"), QStringLiteral("LIVRET")),
              QStringList{QStringLiteral("nouvelle")});
    EXPECT_EQ(import(QStringLiteral("bourso2.csv"), QStringLiteral("LIVRET"), {QStringLiteral("--forcer")})
                  .exitCode,
              0);
}

// The book open in the program: the import waits for it to be closed rather than write beside it.
TEST_F(ImportCommandTest, AnOpenBookIsLeftAlone)
{
    // The offscreen platform lets the program open the book with its windows but no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess open;
    open.setProcessEnvironment(env);
    open.start(Binary, {QStringLiteral("--data-dir"), book()});
    ASSERT_TRUE(open.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // Talvane.lock in the book folder is polled every 20 ms for up to 20 s; if it never appears,
    // the import still runs and the checks below fail.
    while (!QFile::exists(QDir(book()).filePath(QStringLiteral("Talvane.lock"))) && timer.elapsed() < 20000)
        QThread::msleep(20);
    // The import runs while the other process holds the book and must refuse with exit code 1.
    const Outcome refused = import(QStringLiteral("ca.csv"), QStringLiteral("COURANT"));
    // The program is stopped and reaped before the checks, so it does not outlive the test.
    open.kill();
    open.waitForFinished();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("sont déjà ouverts par le processus")))
        << refused.err.toStdString();
}

} // namespace
} // namespace talvane
