/*
 * Times the bank statement import three ways. The first reads, matches and commits a 5,000-line
 * statement into a fresh copy of a 100,000-row book, against a prepared plain INSERT of as many
 * rows. The second only reads and matches on the caller's book, against a plain SELECT of the
 * account's rows over a date window. The third drives the import screen from a click on its choose
 * button to the 5,000 lines painted in its grid. statementOfLines builds the CSV all three read,
 * and OpenBook wires the journal, account book, models, clock, Book and StatementImport together
 * for each of them.
 */
#include "ImportBench.h"

#include "JournalGenerator.h"
#include "RawJournal.h"
#include "ScreenDriving.h"
#include "Stopwatch.h"
#include "core/Clock.h"
#include "core/DefaultCurrency.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "session/FileChooser.h"
#include "session/StatementImport.h"
#include "store/Journal.h"
#include "store/Settings.h"
#include "ui/journal/TImport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace talvane::bench {

namespace {

// The account that every statement line is imported into; OpenBook names slot 1 after it.
const QString Account = QStringLiteral("COURANT");
// The statement's dates cycle over the 30 days starting here.
const QDate FirstDay(2021, 6, 1);

// The book's objects over one journal, as the program makes them.
struct OpenBook
{
    // Every member, Book and StatementImport included, is built before this body runs, so they are
    // handed a journal that is not yet open and an account book whose slot 1 is named only below.
    explicit OpenBook(const QString &directory)
        : journal(directory, QString::fromLatin1(JournalGenerator::TablePassword))
    {
        journal.open();
        // Slot 1 is named after Account, so the importer can find the account a statement is
        // imported into.
        accounts.setName(1, Account);
        accounts.setCurrency(DefaultCurrency::euro());
        models.setModes(settings::defaultModes());
    }
    Journal journal;
    AccountBook accounts;
    EnvironmentModels models;
    SystemClock clock;
    // Book and importer must stay declared after the members they take, since members are built in
    // declaration order.
    Book book{journal, accounts, clock};
    StatementImport importer{book, models};
};

} // namespace

// Line i falls on FirstDay + i % 30 with an amount of 101 + 7i cents; every tenth line (i = 0, 10,
// 20, ...) is a credit "VIREMENT RECU i", and the others are card debits. For example, i = 0 gives
// the credit "1,01" and i = 1 gives the debit "1,08".
QByteArray statementOfLines(int lines)
{
    // Lines end in CRLF, and each one, the header included, ends with a separator.
    QString text = QStringLiteral("Date;Libellé;Débit euros;Crédit euros;\r\n");
    for (int i = 0; i < lines; ++i) {
        const QDate day = FirstDay.addDays(i % 30);
        const int cents = 101 + i * 7;
        const QString amount =
            QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        const bool credit = i % 10 == 0;
        // The first arg fills %1 and %2, the second %3, which puts the line number inside the
        // quoted label, and the last fills %4 and %5, so exactly one of the debit and credit
        // columns holds the amount.
        text += QStringLiteral("%1;\"%2 %3\";%4;%5;\r\n")
                    .arg(day.toString(QStringLiteral("dd/MM/yyyy")),
                         credit ? QStringLiteral("VIREMENT RECU") : QStringLiteral("CARTE X1234 COMMERCE"))
                    .arg(i)
                    .arg(credit ? QString() : amount, credit ? amount : QString());
    }
    // Encoded in windows-1252, so the accented header letters are one byte each, as in the file a
    // bank exports.
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Works on a 100,000-row book generated here, not on the caller's book.
void measureImport5000()
{
    QTemporaryDir directory;
    std::fprintf(stderr, "generating 100000 rows in %s\n", qPrintable(directory.path()));
    JournalGenerator::generate(directory.path(), 100000);
    const QByteArray statement = statementOfLines(5000);
    std::unique_ptr<FreshCopy> copy;
    std::unique_ptr<OpenBook> book;
    std::unique_ptr<RawConnection> connection;
    const Side ours{[&] {
                        // Each round gets a new copy of the generated book and a book opened on
                        // it, so every import starts from the same rows.
                        copy = std::make_unique<FreshCopy>(directory.path());
                        book = std::make_unique<OpenBook>(copy->path());
                    },
                    [&] {
                        const ImportPreview preview =
                            book->importer.preview(Account, QStringLiteral("releve.csv"), statement);
                        // The import must write one row per statement line, all 5,000 of them, or
                        // the line fails.
                        const auto n = book->importer.import(preview).written.size();
                        if (n != 5000)
                            throw UserError(QStringLiteral("import_5000: not every line was written"));
                    },
                    [&] {
                        // The book goes before the copy that holds its files.
                        book.reset();
                        copy.reset();
                    }};
    const Side raw{[&] {
                       copy = std::make_unique<FreshCopy>(directory.path());
                       connection = std::make_unique<RawConnection>(copy->path());
                   },
                   [&] {
                       // All 5,000 inserts run in one transaction, with the statement prepared
                       // once outside the loop.
                       connection->transaction([&] {
                           // One statement prepared once, as plain SQL would insert the rows.
                           QSqlQuery insert(connection->database());
                           insert.prepare(QStringLiteral(
                               "INSERT INTO BANQUE (COMPTEBANCAIRE, DATEOPERATION, MOYENPAIEMENT, LIBELLE, "
                               "POSTECONCERNE, DEPENSE, ENREGISTRE, AUTOMATISE) VALUES (?,?,?,?,?,?,?,?)"));
                           // The same dates, labels and amounts as the statement's lines, each
                           // bound as a cleared card debit with no post.
                           for (int i = 0; i < 5000; ++i) {
                               insert.addBindValue(Account);
                               insert.addBindValue(FirstDay.addDays(i % 30).toString(Qt::ISODate));
                               insert.addBindValue(QStringLiteral("CARTE BANCAIRE"));
                               insert.addBindValue(QStringLiteral("CARTE X1234 COMMERCE %1").arg(i));
                               insert.addBindValue(QString());
                               insert.addBindValue((101 + i * 7) / 100.0);
                               insert.addBindValue(QStringLiteral("E"));
                               insert.addBindValue(QStringLiteral(" "));
                               if (!insert.exec())
                                   throw UserError(insert.lastError().text());
                           }
                       });
                   },
                   [&] {
                       connection.reset();
                       copy.reset();
                   }};
    printLine("import_5000", pairedMediansMs(5, ours, raw));
}

// Nothing is written on either side, so both run on the caller's book directly.
void measureImportMatch(const QString &directory)
{
    const QByteArray statement = statementOfLines(5000);
    OpenBook book(directory);
    RawConnection raw(directory);
    qint64 sink = 0;
    printLine("import_match_1m",
              pairedMediansMs(
                  5,
                  {.run =
                       [&] {
                           // sink is read after the rounds, so every run's result feeds a value
                           // the code goes on to use.
                           sink +=
                               qint64(book.importer.preview(Account, QStringLiteral("releve.csv"), statement)
                                          .lines.size());
                       }},
                  {.run = [&] {
                      // The window runs from 373 days before FirstDay to 33 days after it, beyond
                      // both ends of the statement's own days, FirstDay to FirstDay + 29.
                      QSqlQuery query = raw.execute(
                          QStringLiteral(
                              "SELECT * FROM BANQUE WHERE COMPTEBANCAIRE = ? AND DATEOPERATION BETWEEN ? "
                              "AND ? ORDER BY DATEOPERATION, NUMOPERATION"),
                          {Account, FirstDay.addDays(-373).toString(Qt::ISODate),
                           FirstDay.addDays(33).toString(Qt::ISODate)});
                      while (query.next())
                          ++sink;
                  }}));
    if (sink == 42)
        std::puts("");
}

// The statement is written to a file once; every round reads that same file through the screen.
void measureImportPreview(const QString &directory)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("releve.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(statementOfLines(5000)) < 0)
            throw UserError(QStringLiteral("import_preview: the statement cannot be written"));
    }
    // Always the same file, as a user would choose it.
    class ChosenFile final : public FileChooser
    {
    public:
        // The chooser ignores whatever the screen offers and returns the same path on every call.
        explicit ChosenFile(QString path) : m_path(std::move(path)) {}
        std::optional<QString> chooseStatement(const QString &) override { return m_path; }

    private:
        QString m_path;
    } chooser(path);
    OpenBook book(directory);
    KeptPrompts prompts;
    NoHelp help;
    // The screen is shown and its events handled before its controls are looked up by object name.
    TImport screen(book.book, book.models, chooser, prompts, help);
    screen.resize(1000, 700);
    screen.show();
    QApplication::processEvents();
    auto *choose = screen.findChild<QPushButton *>(QStringLiteral("BtChoisirFichier"));
    auto *grid = screen.findChild<QTableView *>(QStringLiteral("GrLignes"));
    // A missing control fails the line before any round runs.
    expect(choose && grid, "import_preview", QStringLiteral("the screen's controls are missing"));
    // The timed step clicks the choose button, handles the events it posts, and repaints the
    // grid's viewport, so painting the lines is counted; each round then checks that no prompt was
    // raised and that all 5,000 lines are shown.
    printLine("import_preview",
              medianOfRounds(
                  5, Untimed,
                  [&](int) {
                      choose->click();
                      QApplication::processEvents();
                      grid->viewport()->repaint();
                  },
                  [&](int) {
                      prompts.expectNone("import_preview");
                      expect(grid->model()->rowCount() == 5000, "import_preview",
                             QStringLiteral("%1 lines shown").arg(grid->model()->rowCount()));
                  }));
}

} // namespace talvane::bench
