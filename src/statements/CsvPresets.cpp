/*
 * Builds the two tables of export layouts the CSV reader tries: one recognised by header names,
 * one by the shape of rows that have no header. In a header preset, the header list holds the
 * names that must all appear for it to be chosen; its other column names are looked up too and
 * come out absent when the file lacks them. A headerless preset names its columns by position,
 * with the same names the reader gives a file's columns when it finds no header. Each table is
 * built once, on first call, and kept for the whole run.
 */
#include "statements/CsvPresets.h"

#include "statements/StatementAmount.h"

namespace talvane::statements {

namespace {

// Sets only the name, the required header names and the date order; every other column name stays
// empty, which columnsOf turns into an absent column.
CsvPreset preset(QString name, QStringList header, DateOrder dates)
{
    CsvPreset result;
    result.name = std::move(name);
    result.header = std::move(header);
    result.dates = dates;
    return result;
}

// Order matters on ties: presetOf replaces its pick only with a preset asking for strictly more
// header names, so the earlier of two equal matches wins.
std::vector<CsvPreset> makePresets()
{
    constexpr auto Dmy = DateOrder::DayMonthYear;
    constexpr auto Ymd = DateOrder::YearMonthDay;
    std::vector<CsvPreset> presets;

    CsvPreset bpce = preset(
        QStringLiteral("Caisse d'Épargne / Banque Populaire"),
        {"date de comptabilisation", "libelle simplifie", "libelle operation", "debit", "credit"}, Dmy);
    // Value, card, reference and type are not in the header list, so a file without those columns
    // is still recognised and they come out absent.
    bpce.booking = QStringLiteral("date de comptabilisation");
    bpce.value = QStringLiteral("date de valeur");
    bpce.card = QStringLiteral("date operation");
    bpce.label = QStringList{"libelle operation"};
    // Each preset sets either one signed amount column or this debit and credit pair, never both.
    bpce.debit = QStringLiteral("debit");
    bpce.credit = QStringLiteral("credit");
    bpce.reference = QStringLiteral("reference");
    bpce.type = QStringLiteral("type operation");
    presets.push_back(bpce);

    CsvPreset shine = preset(
        QStringLiteral("Shine"),
        {"transaction id", "date de la valeur", "date d operation", "debit", "credit", "libelle"}, Dmy);
    shine.booking = QStringLiteral("date d operation");
    shine.value = QStringLiteral("date de la valeur");
    shine.label = QStringList{"libelle"};
    shine.debit = QStringLiteral("debit");
    shine.credit = QStringLiteral("credit");
    shine.reference = QStringLiteral("transaction id");
    presets.push_back(shine);

    CsvPreset qonto =
        preset(QStringLiteral("Qonto"),
               {"status", "settlement date utc", "total amount incl vat", "counterparty name"}, Ymd);
    qonto.booking = QStringLiteral("settlement date utc");
    qonto.card = QStringLiteral("operation date utc");
    qonto.label = QStringList{"counterparty name"};
    qonto.amount = QStringLiteral("total amount incl vat");
    qonto.currency = QStringLiteral("currency");
    qonto.reference = QStringLiteral("transaction id");
    qonto.type = QStringLiteral("payment method");
    qonto.status = QStringLiteral("status");
    qonto.pendingStatus = QStringLiteral("processing");
    presets.push_back(qonto);

    CsvPreset bourso =
        preset(QStringLiteral("BoursoBank"), {"dateop", "dateval", "label", "amount", "accountnum"}, Ymd);
    bourso.booking = QStringLiteral("dateop");
    bourso.value = QStringLiteral("dateval");
    bourso.label = QStringList{"label"};
    bourso.amount = QStringLiteral("amount");
    bourso.account = QStringLiteral("accountnum");
    presets.push_back(bourso);

    CsvPreset n26 =
        preset(QStringLiteral("N26"), {"booking date", "value date", "partner name", "amount eur"}, Ymd);
    n26.booking = QStringLiteral("booking date");
    n26.value = QStringLiteral("value date");
    n26.label = QStringList{"partner name", "payment reference"};
    n26.amount = QStringLiteral("amount eur");
    n26.type = QStringLiteral("type");
    presets.push_back(n26);

    CsvPreset bnp = preset(QStringLiteral("BNP Paribas"),
                           {"date operation", "libelle court", "type operation", "libelle operation",
                            "montant operation en euro"},
                           Dmy);
    bnp.booking = QStringLiteral("date operation");
    bnp.label = QStringList{"libelle operation"};
    bnp.amount = QStringLiteral("montant operation en euro");
    bnp.type = QStringLiteral("type operation");
    presets.push_back(bnp);

    CsvPreset sg =
        preset(QStringLiteral("Société Générale"),
               {"date de l operation", "libelle", "detail de l ecriture", "montant de l operation"}, Dmy);
    sg.booking = QStringLiteral("date de l operation");
    sg.label = QStringList{"libelle", "detail de l ecriture"};
    sg.amount = QStringLiteral("montant de l operation");
    sg.currency = QStringLiteral("devise");
    presets.push_back(sg);

    CsvPreset sg2019 =
        preset(QStringLiteral("Société Générale (2019)"),
               {"date comptabilisation", "libelle complet operation", "montant operation"}, Dmy);
    sg2019.booking = QStringLiteral("date comptabilisation");
    sg2019.label = QStringList{"libelle complet operation"};
    sg2019.amount = QStringLiteral("montant operation");
    sg2019.currency = QStringLiteral("devise");
    presets.push_back(sg2019);

    CsvPreset cicComma = preset(QStringLiteral("CIC (virgule)"),
                                {"date d operation", "date de valeur", "montant", "libelle", "solde"}, Dmy);
    cicComma.booking = QStringLiteral("date d operation");
    cicComma.value = QStringLiteral("date de valeur");
    cicComma.label = QStringList{"libelle"};
    cicComma.amount = QStringLiteral("montant");
    presets.push_back(cicComma);

    CsvPreset cm = preset(QStringLiteral("Crédit Mutuel / CIC"),
                          {"date", "date de valeur", "debit", "credit", "libelle", "solde"}, Dmy);
    cm.booking = QStringLiteral("date");
    cm.value = QStringLiteral("date de valeur");
    cm.label = QStringList{"libelle"};
    cm.debit = QStringLiteral("debit");
    cm.credit = QStringLiteral("credit");
    presets.push_back(cm);

    // Same display name as cm, but with one signed montant column instead of debit and credit. A
    // header holding all six of cm's names and montant too matches both, and cm wins with 6 names
    // against 5.
    CsvPreset cmAmount = preset(QStringLiteral("Crédit Mutuel / CIC"),
                                {"date", "date de valeur", "montant", "libelle", "solde"}, Dmy);
    cmAmount.booking = QStringLiteral("date");
    cmAmount.value = QStringLiteral("date de valeur");
    cmAmount.label = QStringList{"libelle"};
    cmAmount.amount = QStringLiteral("montant");
    presets.push_back(cmAmount);

    CsvPreset ca =
        preset(QStringLiteral("Crédit Agricole"), {"date", "libelle", "debit euros", "credit euros"}, Dmy);
    ca.booking = QStringLiteral("date");
    ca.value = QStringLiteral("date valeur");
    ca.label = QStringList{"libelle"};
    ca.debit = QStringLiteral("debit euros");
    ca.credit = QStringLiteral("credit euros");
    presets.push_back(ca);

    CsvPreset fortuneo = preset(QStringLiteral("Fortuneo"),
                                {"date operation", "date valeur", "libelle", "debit", "credit"}, Dmy);
    fortuneo.booking = QStringLiteral("date operation");
    fortuneo.value = QStringLiteral("date valeur");
    fortuneo.label = QStringList{"libelle"};
    fortuneo.debit = QStringLiteral("debit");
    fortuneo.credit = QStringLiteral("credit");
    presets.push_back(fortuneo);

    // Three required names, the fewest, shared only with sg2019. A header of date, libelle,
    // montant euros, debit euros and credit euros matches both this preset and ca, and ca is kept
    // with 4 names against 3.
    CsvPreset lbp = preset(QStringLiteral("La Banque Postale"), {"date", "libelle", "montant euros"}, Dmy);
    lbp.booking = QStringLiteral("date");
    lbp.label = QStringList{"libelle"};
    lbp.amount = QStringLiteral("montant euros");
    presets.push_back(lbp);

    return presets;
}

// isDate tries only the day-month-year order, which all three headerless presets declare; isAmount
// accepts a field only when a decimal-comma reading yields cents.
bool isDate(const QString &text)
{
    return readDate(text, DateOrder::DayMonthYear).isValid();
}

bool isAmount(const QString &text)
{
    return readAmount(text, DecimalMark::Comma).cents.has_value();
}

// presetByShape keeps the preset whose shape accepts the most records, the earlier one on a tie,
// and only when it accepts at least half of the non-blank records.
std::vector<CsvPreset> makeHeaderlessPresets()
{
    // c(n) is the name readCsvStatement gives field n of a headerless file, so columnsOf maps
    // c(1), which is "c1", to index 1.
    const auto c = positionalColumn;
    std::vector<CsvPreset> presets;

    CsvPreset lcl = preset(QStringLiteral("LCL"), {}, DateOrder::DayMonthYear);
    lcl.booking = c(0);
    lcl.amount = c(1);
    lcl.type = c(2);
    // Field 3 and fields from 6 on are not mapped. A row with fewer than seven fields is counted
    // as a balance line rather than an operation, and the shape asks for the same seven.
    lcl.label = QStringList{c(4), c(5)};
    lcl.minimumFields = 7;
    lcl.shape = [](const QStringList &f) { return f.size() >= 7 && isDate(f[0]) && isAmount(f[1]); };
    presets.push_back(lcl);

    CsvPreset ing = preset(QStringLiteral("ING"), {}, DateOrder::DayMonthYear);
    ing.booking = c(0);
    ing.label = QStringList{c(1)};
    ing.amount = c(3);
    ing.currency = c(4);
    // Tells this export apart from the other five-field one: here the third field is empty and the
    // fifth has three characters, while there the second is non-empty and the fifth reads as an
    // amount.
    ing.shape = [](const QStringList &f) {
        return f.size() == 5 && isDate(f[0]) && f[2].trimmed().isEmpty() && isAmount(f[3]) &&
               f[4].trimmed().size() == 3;
    };
    presets.push_back(ing);

    CsvPreset bnp = preset(QStringLiteral("BNP Paribas (ancien export)"), {}, DateOrder::DayMonthYear);
    bnp.booking = c(0);
    bnp.label = QStringList{c(3)};
    bnp.amount = c(4);
    bnp.htmlEntities = true;
    bnp.shape = [](const QStringList &f) {
        return f.size() == 5 && isDate(f[0]) && !f[1].trimmed().isEmpty() && isAmount(f[4]);
    };
    presets.push_back(bnp);

    return presets;
}

} // namespace

QString positionalColumn(int position)
{
    return QStringLiteral("c%1").arg(position);
}

const std::vector<CsvPreset> &headerlessPresets()
{
    // A function-local static is initialised once, on first call, even with concurrent callers,
    // and it lives until exit, so the pointers presetOf and presetByShape take into it stay valid.
    static const std::vector<CsvPreset> presets = makeHeaderlessPresets();
    return presets;
}

const std::vector<CsvPreset> &csvPresets()
{
    static const std::vector<CsvPreset> presets = makePresets();
    return presets;
}

} // namespace talvane::statements
