// Measures our code against the plain SQL that gives the same answer, on one generated journal.
#include "BackupBench.h"
#include "ImportBench.h"
#include "JournalGenerator.h"
#include "JournalScreenBench.h"
#include "JournalWritesBench.h"
#include "RawJournal.h"
#include "ReconcileBench.h"
#include "ReportsBench.h"
#include "SettingsBench.h"
#include "StartupBench.h"
#include "Stopwatch.h"
#include "core/Balances.h"
#include "core/UserError.h"
#include "session/BalanceRecompute.h"
#include "session/JournalMonthModel.h"
#include "store/Filter.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace talvane;
using namespace talvane::bench;

namespace {

const QString Account = QStringLiteral("COURANT");

QSqlDatabase rawConnection(const QString &directory)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-raw"));
    db.setDatabaseName(QDir(directory).filePath(QString::fromLatin1(JournalFiles::DatabaseName)));
    if (!db.open())
        throw UserError(db.lastError().text());
    return db;
}

double rawBalance(QSqlDatabase &db, bool clearedOnly)
{
    QSqlQuery q(db);
    q.prepare(clearedOnly
                  ? QStringLiteral("SELECT TOTAL(CASE WHEN RECETTE > 0 THEN RECETTE ELSE -DEPENSE END) "
                                   "FROM BANQUE WHERE COMPTEBANCAIRE = ? AND ENREGISTRE = 'E'")
                  : QStringLiteral("SELECT TOTAL(CASE WHEN RECETTE > 0 THEN RECETTE ELSE -DEPENSE END) "
                                   "FROM BANQUE WHERE COMPTEBANCAIRE = ?"));
    q.addBindValue(Account);
    if (!q.exec() || !q.next())
        throw UserError(q.lastError().text());
    return q.value(0).toDouble();
}

void measureBalance(Journal &journal, QSqlDatabase &raw)
{
    double sink = 0;
    printLine("balance_recompute",
              pairedMediansMs(5,
                              {.run = [&] { sink += balances::calculSoldes(journal, Account, 100.0).real; }},
                              {.run = [&] { sink += rawBalance(raw, false) + rawBalance(raw, true); }}));
    if (sink == 0.12345)
        std::puts("");
}

// What the grid asks of every row it shows: both amounts and the label.
double readModel(const QAbstractItemModel &model)
{
    double sum = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        sum += model.index(row, JournalMonthModel::Debit).data(Qt::EditRole).toDouble() +
               model.index(row, JournalMonthModel::Credit).data(Qt::EditRole).toDouble() +
               model.index(row, JournalMonthModel::Label).data().toString().size();
    }
    return sum;
}

void measureMonthView(Journal &journal, QSqlDatabase &raw)
{
    const QDate first(2021, 6, 1);
    const QDate last(2021, 6, 30);
    double sink = 0;
    JournalMonthModel model(journal);
    printLine("month_view",
              pairedMediansMs(9,
                              {.run =
                                   [&] {
                                       model.showMonth(Account, first, last);
                                       sink += readModel(model);
                                   }},
                              {.run = [&] { sink += rawMonthView(raw, Account, first, last); }}));
}

void measureAppend(Journal &journal, QSqlDatabase &raw)
{
    Operation row;
    row.account = Account;
    row.date = QDate(2026, 12, 1);
    row.mode = QStringLiteral("CARTE BANCAIRE");
    row.label = QStringLiteral("Boulangerie");
    row.post = QStringLiteral("Nourriture,produits divers...");
    row.debit = 4.5;
    row.automatic = QStringLiteral(" ");
    const auto plain = [&] {
        raw.transaction();
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, LIBELLE, "
                                 "POSTECONCERNE, DEPENSE, AUTOMATISE) VALUES (?,?,?,?,?,?,?)"));
        q.addBindValue(Account);
        q.addBindValue(QStringLiteral("2026-12-01"));
        q.addBindValue(QStringLiteral("CARTE BANCAIRE"));
        q.addBindValue(QStringLiteral("Boulangerie"));
        q.addBindValue(QStringLiteral("Nourriture,produits divers..."));
        q.addBindValue(4.5);
        q.addBindValue(QStringLiteral(" "));
        q.exec();
        raw.commit();
    };
    printLine("append_operation", pairedMediansMs(21, {.run = [&] { journal.add(row); }}, {.run = plain}));
}

} // namespace

int main(int argc, char **argv)
{
    // The journal screen is measured without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--make-book DIR ROWS": a generated book of that many rows in DIR (which holds no journal yet), with
    // its settings, to try the program on by hand (talvane99 --data-dir DIR).
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--make-book")) {
        const QString book = QString::fromLocal8Bit(argv[2]);
        try {
            JournalGenerator::generate(book, QString::fromLocal8Bit(argv[3]).toLongLong());
            writeSettings(book, true);
        } catch (const UserError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        return 0;
    }
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    // A second argument "backup" runs the backup lines alone, "import" the import lines, "reconcile" the
    // reconciliation lines (on a book of their own).
    const bool backupOnly = argc > 2 && qstrcmp(argv[2], "backup") == 0;
    const bool importOnly = argc > 2 && qstrcmp(argv[2], "import") == 0;
    const bool reconcileOnly = argc > 2 && qstrcmp(argv[2], "reconcile") == 0;
    QTemporaryDir directory;
    try {
        if (reconcileOnly) {
            measureReconciliation(rows);
            return 0;
        }
        std::fprintf(stderr, "generating %lld rows in %s\n", rows, qPrintable(directory.path()));
        JournalGenerator::generate(directory.path(), rows);
        if (backupOnly) {
            measureBackupAndRestore(directory.path());
            return 0;
        }
        if (importOnly) {
            measureImportMatch(directory.path());
            measureImportPreview(directory.path());
            measureImport5000();
            return 0;
        }
        {
            Journal journal(directory.path(), QString::fromLatin1(JournalGenerator::TablePassword));
            journal.open();
            QSqlDatabase raw = rawConnection(directory.path());
            measureBalance(journal, raw);
            measureMonthView(journal, raw);
            measureAppend(journal, raw);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-raw"));
        measureCurrencyChange(directory.path());
        measureAccountRemoval(directory.path());
        measureJournalScreen(directory.path());
        measureReports(directory.path());
        {
            // The start-up gives a journal without a currency record the settings' currency, and that
            // write changes the journal's marker: recorded here, the stored balances that the start-up
            // measure writes stay current through all its runs.
            Journal journal(directory.path(), QString::fromLatin1(JournalGenerator::TablePassword));
            journal.open();
            journal.recordCurrency(0);
        }
        printLine("startup_stored", measureStartupMs(directory.path(), true));
        printLine("startup_recompute", measureStartupMs(directory.path(), false));
        {
            QTemporaryDir settingsDirectory;
            printLine("settings_list_60000", measureSettingsListMs(settingsDirectory.path(), 60000));
        }
        // After the start-up, whose settings file the import screen adds its folder to.
        measureImportMatch(directory.path());
        measureImportPreview(directory.path());
        measureImport5000();
        measureReconciliation(rows);
        // Last: the start-up above left the book's settings file beside the journal.
        measureBackupAndRestore(directory.path());
    } catch (const UserError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
