#include "statements/StatementMatching.h"

#include <gtest/gtest.h>

namespace talvane::statements {
namespace {

const QString Account = QStringLiteral("COURANT");

StatementLine line(QDate booking, qint64 cents, const char *label, const char *bankId = "")
{
    StatementLine result;
    result.booking = booking;
    result.cents = cents;
    result.label = QString::fromUtf8(label);
    result.bankId = QString::fromUtf8(bankId);
    return result;
}

StatementLine cardLine(QDate booking, QDate card, qint64 cents, const char *label)
{
    StatementLine result = line(booking, cents, label);
    result.card = card;
    return result;
}

StatementLine chequeLine(QDate booking, qint64 cents, qint64 cheque)
{
    StatementLine result = line(booking, cents, "CHEQUE");
    result.cheque = cheque;
    return result;
}

ManualOperation manual(int number, QDate date, qint64 cents, const char *label = "", const char *mode = "")
{
    ManualOperation result;
    result.number = number;
    result.date = date;
    result.cents = cents;
    result.label = QString::fromUtf8(label);
    result.mode = QString::fromUtf8(mode);
    return result;
}

// The decisions as "state candidates", with "?" for a line left unticked: "present 3", "point? 7 5".
QStringList shown(const MatchResult &result)
{
    QStringList shownLines;
    for (const LineMatch &match : result.lines) {
        QString text;
        switch (match.state) {
        case LineState::New:
            text = QStringLiteral("new");
            break;
        case LineState::AlreadyPresent:
            text = QStringLiteral("present");
            break;
        case LineState::ProbableDuplicate:
            text = QStringLiteral("probable");
            break;
        case LineState::ToPoint:
            text = QStringLiteral("point");
            break;
        }
        if (!match.ticked)
            text += QLatin1Char('?');
        for (int number : match.candidates)
            text += QStringLiteral(" %1").arg(number);
        if (match.reusedBankId)
            text += QStringLiteral(" reused");
        shownLines << text;
    }
    return shownLines;
}

qsizetype newLines(const MatchResult &result)
{
    return std::count_if(result.lines.begin(), result.lines.end(),
                         [](const LineMatch &match) { return match.state == LineState::New; });
}

// The caller's part: the lines written as new rows are remembered with their bank's data, and the file
// with its hash. Rows are numbered from 1 in the order they are written.
void record(BookSide &book, const std::vector<StatementLine> &lines, const MatchResult &result,
            const QString &sha256, const QDateTime &at)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineMatch &match = result.lines[i];
        if (!match.ticked || (match.state != LineState::New && match.state != LineState::ProbableDuplicate))
            continue;
        const StatementLine &bankLine = lines[i];
        book.imported.push_back({int(book.imported.size()) + 1, bankLine.bankId, match.fingerprint.key,
                                 match.fingerprint.rank, bankLine.booking, bankLine.card, bankLine.cents});
    }
    book.files.push_back({sha256, at});
}

MatchResult importInto(BookSide &book, const std::vector<StatementLine> &lines, const QString &sha256,
                       const QDateTime &at = QDateTime(QDate(2001, 3, 20), QTime(9, 0)))
{
    const MatchResult result = matchStatement(Account, lines, sha256, book);
    record(book, lines, result, sha256, at);
    return result;
}

const QDate March5(2001, 3, 5);

TEST(StatementMatching, AFileImportedAgainAddsNothingAndSaysWhenItWasFirstImported)
{
    const std::vector<StatementLine> file = {
        line(QDate(2001, 3, 1), -4250, "PRLV EDF", "F1"), line(QDate(2001, 3, 2), 162000, "VIR SALAIRE"),
        line(QDate(2001, 3, 2), -120, "CARTE X1234 01/03 BOULANGERIE 08H12")};
    BookSide book;
    const QDateTime first(QDate(2001, 3, 3), QTime(18, 30));
    importInto(book, {line(March5, -999, "AUTRE FICHIER")}, QStringLiteral("0b1c"),
               QDateTime(QDate(2001, 3, 1), QTime(8, 0)));
    const MatchResult firstTime = importInto(book, file, QStringLiteral("9f3a"), first);
    EXPECT_EQ(shown(firstTime), (QStringList{"new", "new", "new"}));
    EXPECT_FALSE(firstTime.alreadyImportedOn.has_value());

    // Imported a second time (adding nothing), then offered a third time: the first import is the one named.
    importInto(book, file, QStringLiteral("9f3a"), QDateTime(QDate(2001, 3, 10), QTime(7, 0)));
    const MatchResult again = matchStatement(Account, file, QStringLiteral("9F3A"), book);
    EXPECT_EQ(shown(again), (QStringList{"present 2", "present 3", "present 4"}));
    EXPECT_EQ(again.alreadyImportedOn, first);
}

TEST(StatementMatching, AnOverlappingExportAddsOnlyItsNewLines)
{
    BookSide book;
    importInto(book,
               {line(QDate(2001, 3, 1), -4250, "PRLV EDF"),
                line(QDate(2001, 3, 4), -2000, "RETRAIT DAB 14H02"),
                line(QDate(2001, 3, 6), -1590, "CARTE X1234 05/03 PHARMACIE"),
                line(QDate(2001, 3, 8), 162000, "VIR SALAIRE")},
               QStringLiteral("a1"));
    // The next export runs from the 4th: the card's time and the masked number may be written otherwise.
    const MatchResult result =
        importInto(book,
                   {line(QDate(2001, 3, 4), -2000, "RETRAIT DAB 16H40"),
                    line(QDate(2001, 3, 6), -1590, "CARTE 4970XXXXXXXX1234 05/03 PHARMACIE"),
                    line(QDate(2001, 3, 8), 162000, "VIR SALAIRE"), line(QDate(2001, 3, 9), -3000, "CHEQUE"),
                    line(QDate(2001, 3, 12), -2000, "RETRAIT DAB 11H15")},
                   QStringLiteral("b2"));
    EXPECT_EQ(shown(result), (QStringList{"present 2", "present 3", "present 4", "new", "new"}));
}

TEST(StatementMatching, IdenticalLinesOfOneDayStaySeparateOperations)
{
    for (const int identical : {2, 3}) {
        SCOPED_TRACE(identical);
        std::vector<StatementLine> file = {line(March5, -4250, "PRLV EDF")};
        for (int i = 0; i < identical; ++i)
            file.push_back(line(March5, -2000, "RETRAIT DAB"));
        BookSide book;
        EXPECT_EQ(newLines(importInto(book, file, QStringLiteral("first"))), identical + 1);
        EXPECT_EQ(newLines(importInto(book, file, QStringLiteral("again"))), 0);

        // The day's next export shows one more withdrawal, at the top.
        file.insert(file.begin(), line(March5, -2000, "RETRAIT DAB"));
        const MatchResult more = importInto(book, file, QStringLiteral("more"));
        EXPECT_EQ(newLines(more), 1);
        EXPECT_EQ(more.lines.back().state, LineState::New);
        EXPECT_EQ(newLines(importInto(book, file, QStringLiteral("more again"))), 0);
    }
}

TEST(StatementMatching, ABankIdCountsOnlyWithItsAmountAndDay)
{
    BookSide book;
    importInto(book,
               {line(March5, -2000, "PRLV EDF", "F1"), line(QDate(2001, 3, 6), -1250, "CARTE CAFE", "F2")},
               QStringLiteral("a1"));
    struct Case
    {
        StatementLine line;
        const char *expected;
    };
    const Case cases[] = {
        // The label may have changed: the id with its amount and day is enough.
        {line(March5, -2000, "PRELEVEMENT EDF CLIENT 42", "F1"), "present 1"},
        // One id for a payment and its fee, or ids numbered afresh in each download: the fingerprint decides.
        {line(March5, -350, "FRAIS CARTE", "F1"), "new reused"},
        {line(QDate(2001, 3, 9), -2000, "PRLV EDF", "F1"), "new reused"},
        {line(QDate(2001, 3, 6), -1250, "CARTE CAFE", "F1"), "present 2 reused"},
        {line(QDate(2001, 3, 6), -1250, "CARTE CAFE", "Z9"), "present 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.label.toStdString() + " " + c.line.bankId.toStdString());
        EXPECT_EQ(shown(matchStatement(Account, {c.line}, QString(), book)), QStringList{c.expected});
    }
    // One row answers for one line, even when the file repeats its id.
    EXPECT_EQ(shown(matchStatement(
                  Account, {line(March5, -2000, "PRLV EDF", "F1"), line(March5, -2000, "PRLV EDF", "F1")},
                  QString(), book)),
              (QStringList{"present 1", "new"}));
}

TEST(StatementMatching, RowsFoundByTheirBankIdAreNotCountedAgainForIdenticalLines)
{
    BookSide book;
    importInto(book, {line(March5, -2000, "RETRAIT DAB", "A"), line(March5, -2000, "RETRAIT DAB", "B")},
               QStringLiteral("ofx 1"));
    // A new identical withdrawal listed first: both rows answer for their own ids, not for it.
    const std::vector<StatementLine> ofx = {line(March5, -2000, "RETRAIT DAB", "C"),
                                            line(March5, -2000, "RETRAIT DAB", "A"),
                                            line(March5, -2000, "RETRAIT DAB", "B")};
    EXPECT_EQ(shown(importInto(book, ofx, QStringLiteral("ofx 2"))),
              (QStringList{"new", "present 1", "present 2"}));

    // The same three in a CSV export, without ids: the fingerprints agree and count them.
    EXPECT_EQ(shown(matchStatement(Account,
                                   {line(March5, -2000, "RETRAIT DAB"), line(March5, -2000, "Retrait DAB"),
                                    line(March5, -2000, "RETRAIT DAB"), line(March5, -2000, "RETRAIT DAB")},
                                   QStringLiteral("csv"), book)),
              (QStringList{"present 1", "present 2", "present 3", "new"}));
    // With the bank's longer CSV label they do not: each is shown beside one of the rows.
    EXPECT_EQ(shown(matchStatement(
                  Account,
                  {line(March5, -2000, "RETRAIT DAB PARIS 11"), line(March5, -2000, "RETRAIT DAB PARIS 11"),
                   line(March5, -2000, "RETRAIT DAB PARIS 11"), line(March5, -2000, "RETRAIT DAB PARIS 11")},
                  QStringLiteral("csv"), book)),
              (QStringList{"probable? 1", "probable? 2", "probable? 3", "new"}));
}

TEST(StatementMatching, AProbableDuplicateIsProposedOnceAndNeverAgainOnceRefused)
{
    BookSide book;
    importInto(book, {line(March5, -1999, "PRLV FREE MOBILE")}, QStringLiteral("a1"));
    const std::vector<StatementLine> file = {line(March5, -1999, "PRELEVEMENT FREE"),
                                             line(March5, -1999, "PRELEVEMENT FREE"),
                                             line(March5, -1998, "PRELEVEMENT FREE")};
    EXPECT_EQ(shown(matchStatement(Account, file, QString(), book)),
              (QStringList{"probable? 1", "new", "new"}));

    // The user said the first line is not that row: it is not proposed for it again, but the second
    // identical line is another operation, and may still be.
    const MatchResult shownBefore = matchStatement(Account, file, QString(), book);
    book.notDuplicates.push_back({shownBefore.lines[0].fingerprint.key, 1, 1});
    EXPECT_EQ(shown(matchStatement(Account, file, QString(), book)),
              (QStringList{"new", "probable? 1", "new"}));
}

TEST(StatementMatching, AProbableDuplicateOfACardPaymentIsOfTheSameCardDay)
{
    BookSide book;
    importInto(book, {cardLine(March5, QDate(2001, 3, 3), -640, "CB LIBRAIRIE 03/03")}, QStringLiteral("a1"));
    struct Case
    {
        StatementLine line;
        const char *expected;
    };
    const Case cases[] = {
        // Booked two days later in another bank export.
        {cardLine(QDate(2001, 3, 7), QDate(2001, 3, 3), -640, "PAIEMENT CB 0303 LIBRAIRIE DU PARC"),
         "probable? 1"},
        // Another payment of the same amount booked the same day, made the day after.
        {cardLine(March5, QDate(2001, 3, 4), -640, "PAIEMENT CB 0403 LIBRAIRIE DU PARC"), "new"},
        {line(March5, -640, "LIBRAIRIE DU PARC"), "probable? 1"},
        {line(QDate(2001, 3, 6), -640, "LIBRAIRIE DU PARC"), "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.label.toStdString());
        EXPECT_EQ(shown(matchStatement(Account, {c.line}, QString(), book)), QStringList{c.expected});
    }
}

TEST(StatementMatching, AChequePointsItsRowOverTheChequesValidity)
{
    const QDate booking(2001, 3, 10);
    struct Case
    {
        QDate written;
        qint64 cheque;
        qint64 cents;
        const char *expected;
    };
    const Case cases[] = {
        {QDate(2000, 4, 10), 1234567, -4500, "point 40"}, // eleven months before
        {QDate(2000, 3, 2), 1234567, -4500, "point 40"},  // a year and eight days
        {QDate(2000, 3, 1), 1234567, -4500, "new"},       // a year and nine days
        {QDate(2001, 3, 12), 1234567, -4500, "point 40"}, // typed two days late
        {QDate(2001, 3, 13), 1234567, -4500, "new"},      // a cheque's row is not looked for by date
        {booking, 1234568, -4500, "new"},                 // another cheque
        {booking, 1234567, -4400, "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toString(Qt::ISODate).toStdString());
        BookSide book;
        book.manual.push_back(manual(40, c.written, c.cents, "Garage", "Chèque"));
        book.manual.back().cheque = c.cheque;
        EXPECT_EQ(shown(matchStatement(Account, {chequeLine(booking, -4500, 1234567)}, QString(), book)),
                  QStringList{c.expected});
    }
}

TEST(StatementMatching, ALinePointsARowOfTheSameAmountFromAWeekBeforeToThreeDaysAfter)
{
    BookSide book;
    book.manual = {manual(7, March5, -1280, "Boulangerie")};
    struct Case
    {
        StatementLine line;
        const char *expected;
    };
    const Case cases[] = {
        // Paid by card on the 5th, booked three days later.
        {cardLine(QDate(2001, 3, 8), March5, -1280, "CARTE X1234 05/03 BOULANGERIE"), "point 7"},
        {line(QDate(2001, 3, 12), -1280, "BOULANGERIE"), "point 7"},
        {line(QDate(2001, 3, 13), -1280, "BOULANGERIE"), "new"},
        {line(QDate(2001, 3, 2), -1280, "BOULANGERIE"), "point 7"},
        {line(QDate(2001, 3, 1), -1280, "BOULANGERIE"), "new"},
        {line(March5, -1281, "BOULANGERIE"), "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.booking.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(shown(matchStatement(Account, {c.line}, QString(), book)), QStringList{c.expected});
    }
}

TEST(StatementMatching, SeveralCandidatesAreLeftToTheUserTheBestFirst)
{
    const QDate booking(2001, 3, 8);
    const StatementLine payment = cardLine(booking, March5, -1280, "CARTE X1234 05/03 BOULANGERIE DUPAIN");
    struct Case
    {
        const char *why;
        std::vector<ManualOperation> rows;
        const char *expected;
    };
    const Case cases[] = {
        {"the card's day before the booking's",
         {manual(1, booking, -1280, "Boulangerie Dupain"), manual(2, March5, -1280, "Courses")},
         "point? 2 1"},
        {"more words in common",
         {manual(1, March5, -1280, "Pharmacie"), manual(2, March5, -1280, "boulangerie Dupain")},
         "point? 2 1"},
        {"the mode of a card",
         {manual(1, March5, -1280, "Pain", "Chèque"), manual(2, March5, -1280, "Pain", "Carte bancaire")},
         "point? 2 1"},
        {"then the older row",
         {manual(2, March5, -1280, "Pain"), manual(1, March5, -1280, "Pain")},
         "point? 1 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        BookSide book;
        book.manual = c.rows;
        EXPECT_EQ(shown(matchStatement(Account, {payment}, QString(), book)), QStringList{c.expected});
    }
}

TEST(StatementMatching, ARowTypedByHandIsPointedByOneLineOnly)
{
    struct Case
    {
        const char *why;
        std::vector<StatementLine> lines;
        std::vector<ManualOperation> rows;
        const char *expected[2];
    };
    const Case cases[] = {
        {"two identical lines",
         {line(QDate(2001, 3, 6), -350, "CAFE DU PORT"), line(QDate(2001, 3, 6), -350, "CAFE DU PORT")},
         {manual(9, March5, -350, "Café")},
         {"point 9", "new"}},
        {"the nearer in date wins",
         {line(QDate(2001, 3, 9), -350, "CAFE DU PORT"), line(QDate(2001, 3, 6), -350, "CAFE DU PORT")},
         {manual(9, March5, -350, "Café")},
         {"new", "point 9"}},
        // The first line could take either row; the second has only one, and the first takes the other.
        {"the other line takes what is left",
         {line(March5, -350, "CAFE DU PORT"), line(QDate(2001, 3, 12), -350, "CAFE DU PORT")},
         {manual(8, QDate(2001, 3, 1), -350, "Café"), manual(9, March5, -350, "Café")},
         {"point 8", "point 9"}},
        // The cheque is read first, though the other line comes first and is as near.
        {"a cheque keeps its row",
         {line(QDate(2001, 3, 10), -4500, "PRLV ASSURANCE"), chequeLine(QDate(2001, 3, 12), -4500, 1234567)},
         {[] {
             ManualOperation row = manual(9, QDate(2001, 3, 10), -4500, "Garage", "Chèque");
             row.cheque = 1234567;
             return row;
         }()},
         {"new", "point 9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        BookSide book;
        book.manual = c.rows;
        EXPECT_EQ(shown(matchStatement(Account, c.lines, QString(), book)),
                  (QStringList{c.expected[0], c.expected[1]}));
    }
}

// A book kept in francs: euro cents converted at the fixed rate, rounded to the nearest centime.
qint64 eurosToFrancs(qint64 cents)
{
    const qint64 scaled = cents * 655957;
    return (scaled >= 0 ? scaled + 50000 : scaled - 50000) / 100000;
}

TEST(StatementMatching, AnAmountIsComparedInTheBooksCurrency)
{
    BookSide book;
    book.manual = {manual(3, March5, -6560, "Librairie")};
    const std::vector<StatementLine> file = {line(March5, -1000, "LIBRAIRIE DU PARC")};
    EXPECT_EQ(shown(matchStatement(Account, file, QString(), book, eurosToFrancs)), QStringList{"point 3"});
    EXPECT_EQ(shown(matchStatement(Account, file, QString(), book)), QStringList{"new"});
}

TEST(StatementMatching, EveryLineOfALargeFileFindsItsOwnRowAmongALargeBook)
{
    // A hundred thousand imported rows and as many typed by hand, over three years.
    BookSide book;
    const QDate start(1999, 1, 1);
    std::vector<StatementLine> file;
    for (int i = 0; i < 100000; ++i) {
        const QDate day = start.addDays(i % 1000);
        // Half the lines give the bank's id, the others are found by their fingerprint.
        const QByteArray id = (i / 40) % 2 == 0 ? QByteArray::number(i) : QByteArray();
        const StatementLine bankLine = line(day, -(1000 + i), "CARTE X1234 BOULANGERIE", id.constData());
        book.imported.push_back(
            {i + 1, bankLine.bankId, fingerprintKey(Account, bankLine), 1, day, {}, bankLine.cents});
        book.manual.push_back(manual(200000 + i, day, -(500000 + i), "Courses"));
        if (i % 40 == 0) {
            file.push_back(bankLine);
            file.push_back(line(day.addDays(2), -(500000 + i), "CARTE X9876 MARCHE"));
        }
    }
    const MatchResult result = matchStatement(Account, file, QString(), book);
    ASSERT_EQ(result.lines.size(), 5000u);
    for (size_t i = 0; i < file.size(); i += 2) {
        EXPECT_EQ(result.lines[i].state, LineState::AlreadyPresent);
        EXPECT_EQ(result.lines[i + 1].state, LineState::ToPoint);
    }
}

} // namespace
} // namespace talvane::statements
