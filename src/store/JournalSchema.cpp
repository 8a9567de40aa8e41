#include "store/JournalSchema.h"

#include "core/Operation.h"

namespace talvane::journal {

const std::array<const char *, ColumnCount> &columnNames()
{
    static const std::array<const char *, ColumnCount> names = {
        field::Number, field::Account, field::Date,   field::Mode,    field::Cheque,   field::Label,
        field::Post,   field::Debit,   field::Credit, field::Cleared, field::Automatic};
    return names;
}

QString columnList()
{
    QStringList names;
    for (const char *name : columnNames())
        names << QLatin1String(name);
    return names.join(QLatin1String(", "));
}

QStringList schemaStatements()
{
    return {
        // Other tools may write any value into any column: a text where an amount belongs would be read
        // as a wrong number without a word.
        QStringLiteral("CREATE TABLE BANQUE ("
                       "NUMOPERATION INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "COMPTEBANCAIRE TEXT, "
                       "DATEOPERATION TEXT, "
                       "MOYENPAIEMENT TEXT, "
                       "NUMCHEQUE INTEGER, "
                       "LIBELLE TEXT, "
                       "POSTECONCERNE TEXT, "
                       "DEPENSE REAL CHECK (%1), "
                       "RECETTE REAL CHECK (%2), "
                       "ENREGISTRE TEXT, "
                       "AUTOMATISE TEXT)")
            .arg(amountIsANumber(QLatin1String(field::Debit)), amountIsANumber(QLatin1String(field::Credit))),
        // The month view of an account.
        QStringLiteral("CREATE INDEX BANQUE_MOIS ON BANQUE (COMPTEBANCAIRE, DATEOPERATION)"),
        balanceIndexStatement(), automaticIndexStatement(),
        // Post detail and statistics select a post over a period.
        QStringLiteral("CREATE INDEX BANQUE_POSTES ON BANQUE (POSTECONCERNE, DATEOPERATION)"),
        amountIndexStatement(),
        QStringLiteral("CREATE TABLE JOURNAL_INFO ("
                       "ID INTEGER PRIMARY KEY CHECK (ID = 1), "
                       "FORMAT INTEGER NOT NULL, "
                       "IDENTITY TEXT NOT NULL, "
                       "SALT TEXT NOT NULL, "
                       "PASSWORDCHECK TEXT NOT NULL, "
                       "CHANGES INTEGER NOT NULL)"),
        // The currency of the amounts (column DEVISE of JOURNAL_INFO) is not part of a new journal: the
        // first record adds it, as it does to journals of older versions (Journal::recordCurrency).
    };
}

QStringList sideTableStatements()
{
    // The rows of an action and of the bin keep BANQUE's columns, so that a row goes back as it was.
    const QString rowColumns = QStringLiteral("COMPTEBANCAIRE TEXT, DATEOPERATION TEXT, MOYENPAIEMENT TEXT, "
                                              "NUMCHEQUE INTEGER, LIBELLE TEXT, POSTECONCERNE TEXT, "
                                              "DEPENSE REAL, RECETTE REAL, ENREGISTRE TEXT, AUTOMATISE TEXT");
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS HISTORIQUE (NUMACTION INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "GENRE TEXT NOT NULL, LIBELLE TEXT NOT NULL, FAITE_LE TEXT NOT NULL, "
                       "ANNULEE INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS HISTORIQUE_LIGNES (NUMACTION INTEGER NOT NULL, "
                       "APRES INTEGER NOT NULL, NUMOPERATION INTEGER NOT NULL, %1)")
            .arg(rowColumns),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS HISTORIQUE_LIGNES_ACTION ON HISTORIQUE_LIGNES (NUMACTION)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS CORBEILLE (NUMOPERATION INTEGER PRIMARY KEY, %1, "
                       "SUPPRIMEE_LE TEXT NOT NULL)")
            .arg(rowColumns),
        // The purge at start-up finds the old rows without reading the bin.
        QStringLiteral("CREATE INDEX IF NOT EXISTS CORBEILLE_DATES ON CORBEILLE (SUPPRIMEE_LE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS IMPORTS (NUMIMPORT INTEGER PRIMARY KEY AUTOINCREMENT, "
            "COMPTEBANCAIRE TEXT NOT NULL, FICHIER TEXT NOT NULL, SHA256 TEXT NOT NULL, "
            "FORMAT TEXT NOT NULL, PRESENTATION TEXT NOT NULL, IMPORTE_LE TEXT NOT NULL, "
            "AJOUTEES INTEGER NOT NULL, POINTEES INTEGER NOT NULL, PRESENTES INTEGER NOT NULL, "
            "PROBABLES INTEGER NOT NULL, REJETEES INTEGER NOT NULL, IGNOREES INTEGER NOT NULL, "
            "NUMACTION INTEGER NOT NULL, ANNULE INTEGER NOT NULL DEFAULT 0, NUMACTION_ANNULATION INTEGER NOT "
            "NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS IMPORTS_COMPTES ON IMPORTS (COMPTEBANCAIRE, SHA256)"),
        // A row of BANQUE and what the bank stated for it. The matching of an import reads the account's
        // rows around the file's dates.
        QStringLiteral("CREATE TABLE IF NOT EXISTS OPERATIONS_BANQUE (NUMOPERATION INTEGER PRIMARY KEY, "
                       "COMPTEBANCAIRE TEXT NOT NULL, NUMIMPORT INTEGER NOT NULL, POINTEE INTEGER NOT NULL, "
                       "IDBANQUE TEXT NOT NULL, EMPREINTE TEXT NOT NULL, RANG INTEGER NOT NULL, "
                       "DATECOMPTA TEXT NOT NULL, DATEVALEUR TEXT NOT NULL, DATECARTE TEXT NOT NULL, "
                       "LIBELLEBANQUE TEXT NOT NULL, CENTIMES INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS OPERATIONS_BANQUE_DATES ON OPERATIONS_BANQUE "
                       "(COMPTEBANCAIRE, DATECOMPTA)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS OPERATIONS_BANQUE_IMPORTS ON OPERATIONS_BANQUE (NUMIMPORT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS COMPTES_SOURCES (COMPTEBANCAIRE TEXT PRIMARY KEY, "
                       "CLEFICHIER TEXT NOT NULL, ORDREDATES TEXT NOT NULL, COLONNES TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS PAS_DOUBLONS (COMPTEBANCAIRE TEXT NOT NULL, "
                       "EMPREINTE TEXT NOT NULL, RANG INTEGER NOT NULL, NUMOPERATION INTEGER NOT NULL, "
                       "PRIMARY KEY (COMPTEBANCAIRE, EMPREINTE, RANG, NUMOPERATION))"),
        // The bank's statements of each account; CLOS_LE is empty while the statement is being reconciled,
        // and an account has at most one such. SOLDEFINAL is null until its end balance is known.
        QStringLiteral("CREATE TABLE IF NOT EXISTS RELEVES (NUMRELEVE INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "COMPTEBANCAIRE TEXT NOT NULL, NUMERO INTEGER NOT NULL, DATERELEVE TEXT NOT NULL, "
                       "SOLDEINITIAL REAL NOT NULL, SOLDEFINAL REAL, CLOS_LE TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS RELEVES_OUVERTS ON RELEVES (COMPTEBANCAIRE) WHERE "
                       "CLOS_LE = ''"),
        // The rows a closed statement reconciled.
        QStringLiteral("CREATE TABLE IF NOT EXISTS RELEVES_LIGNES (NUMOPERATION INTEGER PRIMARY KEY, "
                       "NUMRELEVE INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS RELEVES_LIGNES_RELEVES ON RELEVES_LIGNES (NUMRELEVE)"),
        // The rows cleared "E" that no closed statement reconciled yet, by account: the rows to reconcile
        // are these and the rows not cleared, which BANQUE_SOLDES finds, where the tie table alone would
        // have the whole account read. Triggers keep it whoever writes BANQUE or the ties, other tools
        // included; a journal that had the ties before it is filled from them here.
        QStringLiteral("CREATE TABLE IF NOT EXISTS RELEVES_ATTENTE (NUMOPERATION INTEGER PRIMARY KEY, "
                       "COMPTEBANCAIRE TEXT)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS RELEVES_ATTENTE_COMPTES ON RELEVES_ATTENTE (COMPTEBANCAIRE)"),
        QStringLiteral(
            "INSERT OR IGNORE INTO RELEVES_ATTENTE (NUMOPERATION, COMPTEBANCAIRE) SELECT NUMOPERATION, "
            "COMPTEBANCAIRE FROM BANQUE WHERE ENREGISTRE = 'E' AND NOT EXISTS (SELECT 1 FROM "
            "RELEVES_LIGNES T WHERE T.NUMOPERATION = BANQUE.NUMOPERATION)"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_AJOUT AFTER INSERT ON BANQUE "
            "WHEN NEW.ENREGISTRE = 'E' BEGIN "
            "INSERT OR REPLACE INTO RELEVES_ATTENTE (NUMOPERATION, COMPTEBANCAIRE) SELECT "
            "NEW.NUMOPERATION, NEW.COMPTEBANCAIRE WHERE NOT EXISTS (SELECT 1 FROM RELEVES_LIGNES T "
            "WHERE T.NUMOPERATION = NEW.NUMOPERATION); END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_CHANGE AFTER UPDATE OF NUMOPERATION, "
                       "COMPTEBANCAIRE, ENREGISTRE ON BANQUE BEGIN "
                       "DELETE FROM RELEVES_ATTENTE WHERE NUMOPERATION = OLD.NUMOPERATION; "
                       "INSERT OR REPLACE INTO RELEVES_ATTENTE (NUMOPERATION, COMPTEBANCAIRE) SELECT "
                       "NEW.NUMOPERATION, NEW.COMPTEBANCAIRE WHERE NEW.ENREGISTRE = 'E' AND NOT EXISTS "
                       "(SELECT 1 FROM RELEVES_LIGNES T WHERE T.NUMOPERATION = NEW.NUMOPERATION); END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_RETRAIT AFTER DELETE ON BANQUE BEGIN "
                       "DELETE FROM RELEVES_ATTENTE WHERE NUMOPERATION = OLD.NUMOPERATION; END"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_LIEE AFTER INSERT ON RELEVES_LIGNES BEGIN "
            "DELETE FROM RELEVES_ATTENTE WHERE NUMOPERATION = NEW.NUMOPERATION; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_DELIEE AFTER DELETE ON RELEVES_LIGNES "
                       "BEGIN "
                       "INSERT OR REPLACE INTO RELEVES_ATTENTE (NUMOPERATION, COMPTEBANCAIRE) SELECT "
                       "NUMOPERATION, COMPTEBANCAIRE FROM BANQUE WHERE NUMOPERATION = OLD.NUMOPERATION AND "
                       "ENREGISTRE = 'E'; END"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS RELEVES_ATTENTE_DEPLACEE AFTER UPDATE OF NUMOPERATION ON "
            "RELEVES_LIGNES BEGIN "
            "DELETE FROM RELEVES_ATTENTE WHERE NUMOPERATION = NEW.NUMOPERATION; "
            "INSERT OR REPLACE INTO RELEVES_ATTENTE (NUMOPERATION, COMPTEBANCAIRE) SELECT "
            "NUMOPERATION, COMPTEBANCAIRE FROM BANQUE WHERE NUMOPERATION = OLD.NUMOPERATION AND "
            "ENREGISTRE = 'E' AND NOT EXISTS (SELECT 1 FROM RELEVES_LIGNES T WHERE T.NUMOPERATION = "
            "OLD.NUMOPERATION); END"),
    };
}

QString storedTime(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QDateTime timeFromStored(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString amountIsANumber(QLatin1StringView column)
{
    // A text or bytes compare above every number, infinity included. Comparisons rather than typeof():
    // with typeof() in the CHECK, an UPDATE of every row took three times as long.
    return QStringLiteral("%1 IS NULL OR %1 BETWEEN -1.7976931348623157e308 AND 1.7976931348623157e308")
        .arg(column);
}

QString amountNotANumberCondition()
{
    return QStringLiteral("NOT (%1) OR NOT (%2)")
        .arg(amountIsANumber(QLatin1String(field::Debit)), amountIsANumber(QLatin1String(field::Credit)));
}

QString amountIndexStatement()
{
    return QStringLiteral("CREATE INDEX %1 ON BANQUE (NUMOPERATION) WHERE %2")
        .arg(QLatin1String(AmountIndexName), amountNotANumberCondition());
}

QString balanceIndexStatement()
{
    // Covers the balance sums: they never read the table itself.
    return QStringLiteral("CREATE INDEX %1 ON BANQUE (COMPTEBANCAIRE, ENREGISTRE, DEPENSE, RECETTE)")
        .arg(QLatin1String(BalanceIndexName));
}

QString automaticIndexStatement()
{
    return QStringLiteral("CREATE INDEX %1 ON BANQUE (AUTOMATISE, DATEOPERATION)")
        .arg(QLatin1String(AutomaticIndexName));
}

QString storedDate(QDate date)
{
    if (!date.isValid())
        return {};
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QDate dateFromStored(const QString &text)
{
    // Hand-parsed: the month view converts every row it shows.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace talvane::journal
