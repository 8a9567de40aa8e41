/*
 * Builds the benchmark book. A Journal is opened once so that it creates the empty journal, then
 * BANQUE is filled through a separate SQLite connection in one transaction, with synchronous
 * writes turned off, and ANALYZE runs at the end. Every value comes from a QRandomGenerator with a
 * fixed seed, so the same row count and account count give the same journal on each run.
 */
#include "JournalGenerator.h"

#include "core/UserError.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/Settings.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace talvane::bench {

// The order matters: generate takes the first accountCount names, so COURANT is always among them.
QStringList JournalGenerator::accountNames()
{
    return {QStringLiteral("COURANT"), QStringLiteral("EPARGNE"),  QStringLiteral("LIVRET A"),
            QStringLiteral("JOINT"),   QStringLiteral("PEL"),      QStringLiteral("CODEVI"),
            QStringLiteral("ENFANTS"), QStringLiteral("VACANCES"), QStringLiteral("POSTE"),
            QStringLiteral("L'AUTRE")};
}

void JournalGenerator::generate(const QString &directory, qint64 rows, int accountCount)
{
    {
        Journal journal(directory, QString::fromLatin1(TablePassword));
        journal.open(); // creates the empty journal
    }
    const QString connection = QStringLiteral("bench-generator");
    {
        // db and its queries live in this scope, so no query still uses the connection when it is
        // removed below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(directory).filePath(QString::fromLatin1(JournalFiles::DatabaseName)));
        if (!db.open())
            throw UserError(db.lastError().text());
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA synchronous=OFF")); // generation only: speed over safety
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, NUMCHEQUE, LIBELLE, "
            "POSTECONCERNE, DEPENSE, RECETTE, ENREGISTRE, AUTOMATISE) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // The count is clamped to 1..10: 0 or a negative count gives one account, and 15 gives all
        // ten.
        const QStringList accounts = accountNames().mid(0, std::clamp(accountCount, 1, 10));
        const QStringList expenses = settings::defaultExpensePosts();
        const QStringList incomes = settings::defaultIncomePosts();
        const QStringList modes = settings::defaultModes();
        // A fixed seed, so the rows drawn are the same on every run.
        QRandomGenerator random(1999);
        const QDate start(2016, 12, 1);
        // bounded(days + 1) below is exclusive of its bound, so both the first and the last day
        // can be drawn.
        const int days = int(start.daysTo(QDate(2026, 11, 30)));
        qint64 cheque = 1000000;
        for (qint64 i = 0; i < rows; ++i) {
            // Rows go to the accounts in turn: with ten accounts, COURANT gets rows 0, 10, 20 and
            // so on.
            const QString account = accounts.at(int(i % accounts.size()));
            const QDate date = start.addDays(random.bounded(days + 1));
            // About one row in five is an income.
            const bool income = random.bounded(5) == 0;
            const QString mode = modes.at(random.bounded(int(modes.size())));
            // 1 to 199,999 cents, i.e. 0.01 to 1999.99.
            const double amount = double(random.bounded(1, 200000)) / 100.0;
            insert.addBindValue(account);
            insert.addBindValue(date.toString(Qt::ISODate));
            insert.addBindValue(mode);
            // Only expense cheques get a number, increasing from 1,000,001; every other row binds
            // a typed null.
            insert.addBindValue(!income && mode == QLatin1String("CHEQUE")
                                    ? QVariant(++cheque)
                                    : QVariant(QMetaType::fromType<qint64>()));
            insert.addBindValue(QStringLiteral("Opération %1").arg(i + 1));
            insert.addBindValue(income ? incomes.at(random.bounded(int(incomes.size())))
                                       : expenses.at(random.bounded(int(expenses.size()))));
            // Exactly one of the debit and credit columns holds the amount; the other gets a typed
            // null.
            insert.addBindValue(income ? QVariant(QMetaType::fromType<double>()) : QVariant(amount));
            insert.addBindValue(income ? QVariant(amount) : QVariant(QMetaType::fromType<double>()));
            // About one row in three is cleared.
            insert.addBindValue(random.bounded(3) == 0 ? QStringLiteral("E") : QStringLiteral(" "));
            // About one row in a hundred is automatic, never a cheque.
            insert.addBindValue(random.bounded(100) == 0 && mode != QLatin1String("CHEQUE")
                                    ? QStringLiteral("A")
                                    : QStringLiteral(" "));
            if (!insert.exec())
                throw UserError(insert.lastError().text());
        }
        // A failed commit throws instead of leaving a partly written journal reported as done.
        if (!db.commit())
            throw UserError(db.lastError().text());
        QSqlQuery analyze(db);
        analyze.exec(QStringLiteral("ANALYZE"));
    }
    // Runs after the scope above, once no QSqlDatabase handle to this connection remains.
    QSqlDatabase::removeDatabase(connection);
}

} // namespace talvane::bench
