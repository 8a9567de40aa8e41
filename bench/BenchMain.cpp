// Measures our code against the plain SQL that gives the same answer, on one generated journal.
#include "JournalGenerator.h"
#include "JournalWritesBench.h"
#include "SettingsBench.h"
#include "StartupBench.h"
#include "Stopwatch.h"
#include "core/Balances.h"
#include "core/UserError.h"
#include "session/BalanceRecompute.h"
#include "store/Filter.h"
#include "store/JournalFiles.h"
#include "store/JournalTable.h"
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

void measureBalance(const QString &directory, QSqlDatabase &raw)
{
    JournalTable table(directory);
    table.open();
    double sink = 0;
    const double ours = medianMs(5, [&] { sink += balances::calculSoldes(table, Account, 100.0).real; });
    const double plain = medianMs(5, [&] { sink += rawBalance(raw, false) + rawBalance(raw, true); });
    printLine("balance_recompute", ours, plain);
    if (sink == 0.12345)
        std::puts("");
}

void measureMonthView(const QString &directory, QSqlDatabase &raw)
{
    const QDate first(2021, 6, 1);
    const QDate last(2021, 6, 30);
    double sink = 0;
    const double ours = medianMs(9, [&] {
        JournalTable query(directory, JournalTable::Order::Date);
        query.setFilter(Filter::accountMonth(Account, first, last));
        query.setFiltered(true);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const Operation row = query.current();
            sink += row.debitOrZero() + row.creditOrZero() + row.label.size();
        }
        query.close();
    });
    const double plain = medianMs(9, [&] {
        QSqlQuery q(raw);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM BANQUE WHERE COMPTEBANCAIRE = ? AND DATEOPERATION >= ? "
                                 "AND DATEOPERATION <= ? ORDER BY DATEOPERATION ASC"));
        q.addBindValue(Account);
        q.addBindValue(first.toString(Qt::ISODate));
        q.addBindValue(last.toString(Qt::ISODate));
        q.exec();
        while (q.next())
            sink += q.value(7).toDouble() + q.value(8).toDouble() + q.value(5).toString().size();
    });
    printLine("month_view", ours, plain);
}

void measureAppend(const QString &directory, QSqlDatabase &raw)
{
    JournalTable table(directory);
    table.open();
    const double ours = medianMs(21, [&] {
        table.append();
        table.setValue(QString::fromLatin1(field::Account), Account);
        table.setValue(QString::fromLatin1(field::Date), QDate(2026, 12, 1));
        table.setValue(QString::fromLatin1(field::Mode), QStringLiteral("CARTE BANCAIRE"));
        table.setValue(QString::fromLatin1(field::Label), QStringLiteral("Boulangerie"));
        table.setValue(QString::fromLatin1(field::Post), QStringLiteral("Nourriture,produits divers..."));
        table.setValue(QString::fromLatin1(field::Debit), 4.5);
        table.setValue(QString::fromLatin1(field::Automatic), QStringLiteral(" "));
        table.post();
    });
    const double plain = medianMs(21, [&] {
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
    });
    printLine("append_operation", ours, plain);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    QTemporaryDir directory;
    try {
        JournalSession::addPassword(QStringLiteral("MARVEK"));
        std::fprintf(stderr, "generating %lld rows in %s\n", rows, qPrintable(directory.path()));
        JournalGenerator::generate(directory.path(), rows);
        {
            QSqlDatabase raw = rawConnection(directory.path());
            measureBalance(directory.path(), raw);
            measureMonthView(directory.path(), raw);
            measureAppend(directory.path(), raw);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-raw"));
        measureCurrencyChange(directory.path());
        measureAccountRemoval(directory.path());
        {
            // The start-up gives a journal without a currency record the settings' currency, and that
            // write changes the journal's marker: recorded here, the stored balances that the start-up
            // measure writes stay current through all its runs.
            JournalTable table(directory.path());
            table.open();
            table.recordCurrency(0);
        }
        printLine("startup_stored", measureStartupMs(directory.path(), true));
        printLine("startup_recompute", measureStartupMs(directory.path(), false));
        {
            QTemporaryDir settingsDirectory;
            printLine("settings_list_60000", measureSettingsListMs(settingsDirectory.path(), 60000));
        }
    } catch (const UserError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
