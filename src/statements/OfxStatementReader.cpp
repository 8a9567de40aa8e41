/*
 * Reads an OFX bank statement, SGML or XML, into a StatementReading. The decoded text goes through
 * Parser, which builds a flat vector of Elements linked by parent index and child lists. It
 * refuses the file when it starts with another tag, stops inside a tag or an aggregate, or leaves
 * an always-closed aggregate open. readOfxStatement then takes each STMTRS and CCSTMTRS. Card
 * statements only add their operations to the skipped count. Bank statements give an account key,
 * a currency, one StatementLine or rejection per STMTTRN through readOperation, and a closing
 * balance from LEDGERBAL.
 */
#include "statements/OfxStatementReader.h"

#include "statements/LabelRules.h"
#include "statements/StatementAmount.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

namespace talvane::statements {

namespace {

// One element of the file: a leaf holds text, an aggregate holds elements. Element 0 is the document.
struct Element
{
    // Upper-cased, so tags written in any case compare equal.
    QString name;
    QString text;
    // The file line of the start tag's "<", used in refusals and rejections.
    int line = 0;
    // -1 only for element 0, the document.
    int parent = -1;
    std::vector<int> children;
};

struct Document
{
    std::vector<Element> elements;
    // Empty while the file can be read; the first reason found is kept.
    QString refusal;
};

// The aggregates that OFX always closes: one left open in a file that is otherwise whole means the file
// was put together wrongly, and what it holds cannot be told apart from what follows it.
bool alwaysClosed(const QString &name)
{
    static const QSet<QString> names{
        QStringLiteral("OFX"),          QStringLiteral("SIGNONMSGSRSV1"),
        QStringLiteral("SONRS"),        QStringLiteral("STATUS"),
        QStringLiteral("BANKMSGSRSV1"), QStringLiteral("CREDITCARDMSGSRSV1"),
        QStringLiteral("STMTTRNRS"),    QStringLiteral("CCSTMTTRNRS"),
        QStringLiteral("STMTRS"),       QStringLiteral("CCSTMTRS"),
        QStringLiteral("BANKACCTFROM"), QStringLiteral("CCACCTFROM"),
        QStringLiteral("BANKTRANLIST"), QStringLiteral("STMTTRN"),
        QStringLiteral("LEDGERBAL"),    QStringLiteral("AVAILBAL"),
    };
    return names.contains(name);
}

QString withoutEntities(const QString &text)
{
    // Without an "&" there is no entity, so the text is returned as it came.
    if (!text.contains(QLatin1Char('&')))
        return text;
    // Only forms ending in ";" are matched, so a bare "&" or "&nom" without a semicolon stays as
    // written.
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("nbsp"), QStringLiteral(" ")},
    };
    QString result;
    qsizetype done = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString replacement;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#233;" gives code 233, "&#xE9;" the same by hexadecimal; zero, values past
            // 0x10FFFF and surrogates leave the replacement empty.
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t character = code;
                replacement = QString::fromUcs4(&character, 1);
            }
        } else {
            // Case-insensitive lookup, so "&AMP;" gives "&"; an unknown name gives an empty
            // replacement.
            replacement = named.value(name.toLower());
        }
        if (replacement.isEmpty())
            continue; // not an entity this reader knows: kept as written
        // Copies the text between the previous entity and this one before the replacement.
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement;
        done = match.capturedEnd();
    }
    // The tail after the last entity, or the whole text when none was replaced.
    result += QStringView(text).mid(done);
    return result;
}

// Reads the elements of an OFX file, SGML or XML alike. In SGML a leaf's end tag may be left out, and an
// element with no text may be an empty leaf as well as an aggregate: it is taken as an aggregate, and when
// an enclosing end tag closes it without its own, it was an empty leaf and what followed it goes back up
// to its parent.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    Document run()
    {
        // Element 0 stands for the document and is the bottom of the open stack; it is never
        // closed.
        m_document.elements.push_back({});
        std::vector<int> open{0};
        int leaf = -1;        // the leaf just read, whose end tag may follow
        bool cut = false;     // the file stops inside a tag or a comment
        bool started = false; // <OFX> was met
        // A refusal set anywhere, including in leftOpen, ends the reading at the next tag.
        while (m_position < m_text.size() && m_document.refusal.isEmpty()) {
            const qsizetype tag = m_text.indexOf(QLatin1Char('<'), m_position);
            if (tag < 0)
                break;
            moveTo(tag);
            const QStringView rest = QStringView(m_text).mid(tag);
            // Comments run to "-->", processing instructions and declarations such as "<?xml" or
            // "<!DOCTYPE" to the next ">"; an unfinished one means the file was cut.
            if (rest.startsWith(u"<!--") || rest.startsWith(u"<?") || rest.startsWith(u"<!")) {
                const bool comment = rest.startsWith(u"<!--");
                const qsizetype end = comment ? m_text.indexOf(QStringLiteral("-->"), tag + 4)
                                              : m_text.indexOf(QLatin1Char('>'), tag + 2);
                if (end < 0) {
                    cut = true;
                    break;
                }
                moveTo(end + (comment ? 3 : 1));
                continue;
            }
            const bool closing = rest.size() > 1 && rest[1] == QLatin1Char('/');
            const qsizetype nameStart = tag + (closing ? 2 : 1);
            // A "<" not followed by a letter, as in "A < B", is text and is stepped over.
            if (nameStart >= m_text.size() || !m_text[nameStart].isLetter()) {
                moveTo(tag + 1); // a lone "<" in text
                continue;
            }
            const qsizetype end = m_text.indexOf(QLatin1Char('>'), nameStart);
            if (end < 0) {
                cut = true;
                break;
            }
            // Attributes after the first space are dropped; only the name counts.
            QString inside = m_text.mid(nameStart, end - nameStart).trimmed();
            const bool selfClosing = inside.endsWith(QLatin1Char('/'));
            if (selfClosing)
                inside.chop(1);
            qsizetype nameEnd = 0;
            while (nameEnd < inside.size() && !inside[nameEnd].isSpace())
                ++nameEnd;
            const QString name = inside.left(nameEnd).toUpper();
            // Taken before moving past the tag, so the element's line is where its start tag
            // begins.
            const int line = m_line;
            moveTo(end + 1);

            // SGML header lines such as "OFXHEADER:100" hold no "<" and are passed unseen; before
            // <OFX>, end tags are ignored and the first start tag must be OFX.
            if (!started) {
                if (closing)
                    continue;
                if (name != QStringLiteral("OFX")) {
                    m_document.refusal =
                        QStringLiteral("Ce fichier n'est pas un relevé OFX : il commence par la "
                                       "balise <%1> au lieu de <OFX>.")
                            .arg(name);
                    break;
                }
                started = true;
            } else if (open.size() == 1) {
                break; // </OFX> was met: what follows is not read
            }

            if (closing) {
                // The end tag of the leaf just read, as in "<NAME>X</NAME>", only ends that leaf.
                if (leaf >= 0 && m_document.elements[leaf].name == name) {
                    leaf = -1;
                    continue;
                }
                leaf = -1;
                // Searched from the innermost open element, the document excluded.
                auto found = std::find_if(open.rbegin(), open.rend() - 1,
                                          [&](int index) { return m_document.elements[index].name == name; });
                if (found == open.rend() - 1)
                    continue; // an end tag with nothing to close: nothing is lost by passing it
                const int closed = *found;
                // Elements between are treated as empty leaves: in
                // "<BANKACCTFROM><BRANCHID><ACCTID>12</BANKACCTFROM>", BRANCHID had no text and
                // held ACCTID, which moves up to BANKACCTFROM right after BRANCHID.
                while (open.back() != closed) {
                    leftOpen(open.back());
                    open.pop_back();
                }
                open.pop_back();
                continue;
            }

            leaf = -1;
            const int index = int(m_document.elements.size());
            // A new element is a child of the innermost open aggregate.
            m_document.elements.push_back({name, {}, line, open.back(), {}});
            m_document.elements[open.back()].children.push_back(index);
            if (selfClosing)
                continue;
            // The text runs to the next "<" or the end of the file; when it is only blanks the
            // element is opened as an aggregate, else it is a leaf and its end tag may follow.
            const qsizetype next = m_text.indexOf(QLatin1Char('<'), m_position);
            const qsizetype textEnd = next < 0 ? m_text.size() : next;
            const QString text = m_text.mid(m_position, textEnd - m_position).trimmed();
            if (text.isEmpty()) {
                open.push_back(index);
            } else {
                m_document.elements[index].text = withoutEntities(text);
                moveTo(textEnd);
                leaf = index;
            }
        }
        if (!m_document.refusal.isEmpty())
            return m_document;
        if (!started) {
            // A header or a cut tag says the file is an OFX that stops early; neither says it is
            // not OFX at all.
            const bool header = m_text.contains(QStringLiteral("OFXHEADER"), Qt::CaseInsensitive);
            m_document.refusal =
                header || cut
                    ? QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la balise <OFX>.")
                    : QStringLiteral("Ce fichier n'est pas un relevé OFX : il n'a pas de balise <OFX>.");
        } else if (open.size() > 1) {
            m_document.refusal = QStringLiteral("Le fichier OFX est incomplet : il s'arrête avant la fin %1.")
                                     .arg(whereItStops(open));
        }
        return m_document;
    }

private:
    // Moves on to position, counting the line ends passed: CR LF, LF, or CR alone.
    void moveTo(qsizetype position)
    {
        // CR LF counts once: the CR is counted only when no LF follows it.
        for (; m_position < position; ++m_position) {
            const QChar c = m_text[m_position];
            if (c == QLatin1Char('\n') ||
                (c == QLatin1Char('\r') &&
                 (m_position + 1 >= m_text.size() || m_text[m_position + 1] != QLatin1Char('\n'))))
                ++m_line;
        }
    }

    // An element closed by an enclosing end tag: an empty leaf, whose followers go back to its parent.
    void leftOpen(int index)
    {
        Element &element = m_document.elements[index];
        // Reparenting goes on after a refusal, but only the first refusal is kept.
        if (alwaysClosed(element.name) && m_document.refusal.isEmpty())
            m_document.refusal =
                QStringLiteral("Le fichier OFX est mal formé : la balise <%1> ouverte ligne %2 "
                               "n'est jamais fermée.")
                    .arg(element.name)
                    .arg(element.line);
        // The followers keep their order and are inserted right after the element, so file order
        // among the parent's children holds.
        const std::vector<int> followers = std::move(element.children);
        element.children.clear();
        std::vector<int> &siblings = m_document.elements[element.parent].children;
        auto after = std::find(siblings.begin(), siblings.end(), index) + 1;
        for (const int follower : followers)
            m_document.elements[follower].parent = element.parent;
        siblings.insert(after, followers.begin(), followers.end());
    }

    // Names the innermost operation still open, else the innermost statement, else the file as a
    // whole.
    QString whereItStops(const std::vector<int> &open) const
    {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            const Element &element = m_document.elements[*it];
            if (element.name == QStringLiteral("STMTTRN"))
                return QStringLiteral("de l'opération commencée ligne %1").arg(element.line);
        }
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            const Element &element = m_document.elements[*it];
            if (element.name == QStringLiteral("STMTRS") || element.name == QStringLiteral("CCSTMTRS"))
                return QStringLiteral("du relevé commencé ligne %1").arg(element.line);
        }
        return QStringLiteral("du fichier (la balise </OFX> manque)");
    }

    // A reference: the text must outlive the Parser, as it does in readOfxStatement, where run is
    // called at once.
    const QString &m_text;
    qsizetype m_position = 0;
    int m_line = 1;
    Document m_document;
};

// The first element of that name among the children of parent, or else among its descendants (an
// element left open in SGML may still hold it); -1 when none.
int find(const Document &document, int parent, const QString &name)
{
    if (parent < 0)
        return -1;
    // Direct children are tried first, then each child's descendants depth first, so a direct
    // child wins over a nested one written earlier.
    for (const int child : document.elements[parent].children) {
        if (document.elements[child].name == name)
            return child;
    }
    for (const int child : document.elements[parent].children) {
        const int found = find(document, child, name);
        if (found >= 0)
            return found;
    }
    return -1;
}

QString textOf(const Document &document, int parent, const QString &name)
{
    const int found = find(document, parent, name);
    return found < 0 ? QString() : document.elements[found].text;
}

// The elements of those names under parent, in file order, without looking inside them.
std::vector<int> all(const Document &document, int parent, const QSet<QString> &names)
{
    std::vector<int> result;
    // Stops descending at a match, so an element of those names nested inside another is not
    // listed apart.
    std::function<void(int)> visit = [&](int index) {
        for (const int child : document.elements[index].children) {
            if (names.contains(document.elements[child].name))
                result.push_back(child);
            else
                visit(child);
        }
    };
    visit(parent);
    return result;
}

// The day an OFX date writes, "19990305" or "19990305120000.000[-5:EST]": the bank's own day, which
// converting the time to ours could move.
QDate dayOf(const QString &text)
{
    if (text.size() < 8)
        return {};
    // QChar::isDigit also accepts other scripts' digits, hence the ASCII check; the time and zone
    // after the eighth character are ignored.
    for (qsizetype i = 0; i < 8; ++i) {
        if (!text[i].isDigit() || text[i].unicode() >= 128)
            return {};
    }
    // Invalid for a day that does not exist, such as "19990230".
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

// OFX writes a point or a comma as its decimal mark, and never groups thousands. Some banks write more
// decimals than the cents, all zeros.
AmountReading amountOf(QString text)
{
    text = text.trimmed();
    // Any comma makes the comma the decimal mark, otherwise the point.
    const DecimalMark mark = text.contains(QLatin1Char(',')) ? DecimalMark::Comma : DecimalMark::Point;
    const qsizetype decimal = text.indexOf(mark == DecimalMark::Comma ? QLatin1Char(',') : QLatin1Char('.'));
    if (decimal >= 0) {
        // Zeros past the second decimal are dropped: "-12.3400" becomes "-12.34", while "5.125"
        // keeps its three decimals for readAmount to judge.
        while (text.size() - decimal - 1 > 2 && text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return readAmount(text, mark);
}

// "130722 CB****6516": the card's day (ddmmyy) and the masked card, without the merchant.
const QRegularExpression &cardMask()
{
    // The six digits and their space are optional; "CB", the stars and four digits must fill the
    // whole name.
    static const QRegularExpression mask(QStringLiteral("^(?:(\\d{2})(\\d{2})(\\d{2}) )?CB\\*+\\d{4}$"));
    return mask;
}

bool saysSomething(const QString &text)
{
    // A memo of punctuation only, such as "-", counts as empty.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Name "CB****6516" with memo "BOULANGERIE" gives "CB****6516 BOULANGERIE"; a memo already inside
// the name gives the name alone.
QString labelOf(QString name, QString memo)
{
    name = name.simplified();
    memo = memo.simplified();
    if (!saysSomething(memo))
        return name;
    if (name.isEmpty())
        return memo;
    if (cardMask().match(name).hasMatch())
        return name + QLatin1Char(' ') + memo;
    // A NAME cut at 32 characters, the whole of it in MEMO.
    if (memo.startsWith(name, Qt::CaseInsensitive))
        return memo;
    if (name.contains(memo, Qt::CaseInsensitive))
        return name;
    return name + QLatin1Char(' ') + memo;
}

// A positive number written in digits only, leading zeros allowed; none for anything else.
std::optional<qint64> numberOf(const QString &text)
{
    // Only ASCII digits; "000123" gives 123, while "000" or more than 18 significant digits give
    // none, keeping the value within qint64.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    QString digits = text;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    return digits.toLongLong();
}

std::optional<qint64> chequeOf(const QString &type, const QString &name, const QString &checkNumber)
{
    static const QRegularExpression chequeName(QStringLiteral("^(?:CH[EÈ]QUE|CHQ)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // CHECKNUM is read only for a CHECK type or a name starting with CHEQUE or CHQ; otherwise, or
    // when it gives no number, a number written in the name is looked for.
    if (type == QStringLiteral("CHECK") || chequeName.match(name).hasMatch()) {
        if (const std::optional<qint64> number = numberOf(checkNumber.trimmed()))
            return number;
    }
    // "CHEQUE N° 1234567" or "cheque no. 1234567" give 1234567; a name starting with "CHQ" is not
    // matched here.
    static const QRegularExpression inName(QStringLiteral("\\bCH[EÈ]QUE *(?:N *°?|N[O°]\\.?)? *(\\d+)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = inName.match(name);
    return match.hasMatch() ? numberOf(match.captured(1)) : std::nullopt;
}

QDate cardDateOf(QDate stated, QDate booking, const QString &name, const QString &label)
{
    // A DTUSER equal to the booking day is taken as stating no card day.
    if (stated.isValid() && stated != booking)
        return stated;
    const QRegularExpressionMatch mask = cardMask().match(name.simplified());
    if (mask.hasMatch() && mask.hasCaptured(1)) {
        // Two-digit years from 70 are 19xx, the others 20xx: "130722 CB****6516" gives 13 July
        // 2022.
        const int year = mask.captured(3).toInt();
        const QDate day(year >= 70 ? 1900 + year : 2000 + year, mask.captured(2).toInt(),
                        mask.captured(1).toInt());
        if (day.isValid())
            return day;
    }
    // Last, the day the combined label states, read by the label rules.
    return cardDateFromLabel(label, booking);
}

QString accountKeyOf(const Document &document, int statement, bool card)
{
    // Without an account aggregate, ACCTID is looked for under the statement itself.
    int from =
        find(document, statement, card ? QStringLiteral("CCACCTFROM") : QStringLiteral("BANKACCTFROM"));
    if (from < 0)
        from = statement;
    const QString account = textOf(document, from, QStringLiteral("ACCTID")).trimmed();
    if (account.isEmpty())
        return {};
    // A card account is keyed by ACCTID alone, a bank account by "BANKID ACCTID" when BANKID is
    // there.
    const QString bank = card ? QString() : textOf(document, from, QStringLiteral("BANKID")).trimmed();
    return bank.isEmpty() ? account : bank + QLatin1Char(' ') + account;
}

void readOperation(const Document &document, int operation, const QString &accountKey,
                   const QString &currency, StatementReading &reading)
{
    // Each rejection below carries the line where the STMTTRN starts and ends the reading of that
    // operation.
    const int line = document.elements[operation].line;
    const auto field = [&](const char *name) {
        return textOf(document, operation, QString::fromLatin1(name)).trimmed();
    };
    const QString posted = field("DTPOSTED");
    const QString amountText = field("TRNAMT");
    if (posted.isEmpty()) {
        reading.rejected.push_back({line, QStringLiteral("l'opération n'a pas de date")});
        return;
    }
    const QDate booking = dayOf(posted);
    if (!booking.isValid()) {
        reading.rejected.push_back({line, QStringLiteral("la date « %1 » ne se lit pas").arg(posted)});
        return;
    }
    if (amountText.isEmpty()) {
        reading.rejected.push_back({line, QStringLiteral("l'opération n'a pas de montant")});
        return;
    }
    const AmountReading amount = amountOf(amountText);
    // The reasons are checked in order: no date, an unreadable date, no amount, then an unreadable
    // amount.
    if (!amount.cents) {
        reading.rejected.push_back({line, QStringLiteral("le montant %1").arg(amount.error)});
        return;
    }
    // A NAME of its own, or else its PAYEE's.
    const QString name = field("NAME");

    StatementLine statementLine;
    statementLine.fileLine = line;
    statementLine.booking = booking;
    statementLine.value = dayOf(field("DTAVAIL"));
    statementLine.label = labelOf(name, field("MEMO"));
    // Needs the label built first, since the card day may come from the combined NAME and MEMO.
    statementLine.card = cardDateOf(dayOf(field("DTUSER")), booking, name, statementLine.label);
    statementLine.cents = *amount.cents;
    // Without CURDEF the line's currency is left as StatementLine sets it.
    if (!currency.isEmpty())
        statementLine.currency = currency;
    statementLine.bankId = field("FITID");
    statementLine.type = field("TRNTYPE").toUpper();
    // The type is upper-cased before chequeOf compares it with "CHECK".
    statementLine.cheque = chequeOf(statementLine.type, name.simplified(), field("CHECKNUM"));
    statementLine.accountKey = accountKey;
    reading.lines.push_back(statementLine);
}

} // namespace

StatementReading readOfxStatement(const QByteArray &bytes)
{
    StatementReading reading;
    reading.format = QStringLiteral("OFX");
    const DecodedText decoded = decode(bytes);
    reading.encoding = decoded.encoding;
    // The decoded text is kept alive for the whole parse, which the Parser's reference requires.
    const Document document = Parser(decoded.text).run();
    if (!document.refusal.isEmpty()) {
        reading.refusal = document.refusal;
        return reading;
    }
    const std::vector<int> statements =
        all(document, 0, {QStringLiteral("STMTRS"), QStringLiteral("CCSTMTRS")});
    if (statements.empty()) {
        reading.refusal = QStringLiteral("Le fichier OFX ne contient aucun relevé de compte.");
        return reading;
    }
    for (const int statement : statements) {
        const bool card = document.elements[statement].name == QStringLiteral("CCSTMTRS");
        const std::vector<int> operations = all(document, statement, {QStringLiteral("STMTTRN")});
        // Card statements are counted as skipped, neither read nor rejected.
        if (card) {
            reading.skipped += int(operations.size());
            continue;
        }
        const QString key = accountKeyOf(document, statement, card);
        // Each account key is listed once, in the order first met.
        if (!key.isEmpty() && !reading.accountKeys.contains(key))
            reading.accountKeys << key;
        const QString currency = textOf(document, statement, QStringLiteral("CURDEF")).trimmed().toUpper();
        for (const int operation : operations)
            readOperation(document, operation, key, currency, reading);
        // A balance is kept only when both its date and its amount can be read.
        const int ledger = find(document, statement, QStringLiteral("LEDGERBAL"));
        if (ledger >= 0) {
            const QDate date = dayOf(textOf(document, ledger, QStringLiteral("DTASOF")).trimmed());
            const AmountReading balance = amountOf(textOf(document, ledger, QStringLiteral("BALAMT")));
            if (date.isValid() && balance.cents)
                reading.closingBalances.push_back({key, date, *balance.cents});
        }
    }
    return reading;
}

} // namespace talvane::statements
