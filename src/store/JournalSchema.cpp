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

namespace {

const std::array<QLatin1StringView, ColumnCount> &columnViews()
{
    static const auto views = [] {
        std::array<QLatin1StringView, ColumnCount> result;
        for (int i = 0; i < ColumnCount; ++i)
            result[i] = QLatin1StringView(columnNames()[i]);
        return result;
    }();
    return views;
}

// Called for every field of every row a screen shows: the length rules out most names cheaply.
template <typename Name> int findColumn(const Name &fieldName)
{
    const auto &names = columnViews();
    for (int i = 0; i < ColumnCount; ++i) {
        if (fieldName.size() == names[i].size() && fieldName.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

int columnOf(const QString &fieldName)
{
    return findColumn(QStringView(fieldName));
}

int columnOf(QLatin1StringView fieldName)
{
    return findColumn(fieldName);
}

QStringList schemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE BANQUE ("
                       "NUMOPERATION INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "COMPTEBANCAIRE TEXT, "
                       "DATEOPERATION TEXT, "
                       "MOYENPAIEMENT TEXT, "
                       "NUMCHEQUE INTEGER, "
                       "LIBELLE TEXT, "
                       "POSTECONCERNE TEXT, "
                       "DEPENSE REAL, "
                       "RECETTE REAL, "
                       "ENREGISTRE TEXT, "
                       "AUTOMATISE TEXT)"),
        // The month view of an account.
        QStringLiteral("CREATE INDEX BANQUE_MOIS ON BANQUE (COMPTEBANCAIRE, DATEOPERATION)"),
        // Covers the balance sums: they never read the table itself.
        QStringLiteral("CREATE INDEX BANQUE_SOLDES ON BANQUE (COMPTEBANCAIRE, ENREGISTRE, DEPENSE, RECETTE)"),
        QStringLiteral("CREATE INDEX BANQUE_AUTOMATIQUES ON BANQUE (AUTOMATISE)"),
        // Post detail and statistics select a post over a period.
        QStringLiteral("CREATE INDEX BANQUE_POSTES ON BANQUE (POSTECONCERNE, DATEOPERATION)"),
        QStringLiteral("CREATE TABLE JOURNAL_INFO ("
                       "ID INTEGER PRIMARY KEY CHECK (ID = 1), "
                       "FORMAT INTEGER NOT NULL, "
                       "IDENTITY TEXT NOT NULL, "
                       "SALT TEXT NOT NULL, "
                       "PASSWORDCHECK TEXT NOT NULL, "
                       "CHANGES INTEGER NOT NULL)"),
        // The currency of the amounts (column DEVISE of JOURNAL_INFO) is not part of a new journal: the
        // first record adds it, as it does to journals of older versions (JournalTable::recordCurrency).
    };
}

const QString &insertSql()
{
    static const QString sql = [] {
        QStringList names;
        QStringList marks;
        for (int column = Account; column < ColumnCount; ++column) {
            names << QLatin1String(columnNames()[column]);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO BANQUE (%1) VALUES (%2)")
            .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }();
    return sql;
}

const QString &updateSql()
{
    static const QString sql = [] {
        QStringList sets;
        for (int column = Account; column < ColumnCount; ++column)
            sets << QLatin1String(columnNames()[column]) + QLatin1String(" = ?");
        return QStringLiteral("UPDATE BANQUE SET %1 WHERE NUMOPERATION = ?")
            .arg(sets.join(QLatin1String(", ")));
    }();
    return sql;
}

const QString &fetchOneSql()
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM BANQUE WHERE NUMOPERATION = ?").arg(columnList());
    return sql;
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
