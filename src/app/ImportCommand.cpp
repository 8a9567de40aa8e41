/*
 * Runs a bank statement import from the command line without a window. run takes the data
 * directory's lock, clears what interrupted writes and restores left behind, checks the password
 * against the settings, then starts a book and builds the import preview. The preview's counts and
 * warnings decide whether it refuses, simulates or imports. The report goes to out, either as one
 * JSON object or as French text, while refusals and user errors go to err with exit code 1. The
 * helpers in the anonymous namespace only format a preview, and readPasswordFromStandardInput can
 * serve as the PasswordReader passed to run.
 */
#include "app/ImportCommand.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/BookBackup.h"
#include "session/EnvironmentModels.h"
#include "session/StatementImport.h"
#include "store/AtomicFile.h"
#include "store/DataDirectoryLock.h"
#include "store/Journal.h"
#include "store/JournalFiles.h"
#include "store/Password.h"
#include "store/Settings.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace talvane {

namespace {

// Exit codes of run. It returns 0 whenever nothing was refused, including a simulation or a file
// with nothing new. It returns 1 for every refusal and every UserError.
constexpr int Imported = 0;
constexpr int Refused = 1;

// "-12.34": the signed amount with two decimals, whatever the locale.
QString centsText(qint64 cents)
{
    // Sign and magnitude are split so the remainder stays positive. For example, -1234 gives
    // magnitude 1234, so "-", 12 and "34" make "-12.34", and 5 gives "0.05" through the
    // zero-padded two-digit field.
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Maps each count of the preview to a fixed French key of the JSON report's "comptes" object;
// "lignes" is counts.total().
QJsonObject countsObject(const ImportCounts &counts)
{
    return {{QStringLiteral("lignes"), counts.total()},
            {QStringLiteral("nouvelles"), counts.added},
            {QStringLiteral("pointees"), counts.pointed},
            {QStringLiteral("deja_presentes"), counts.present},
            {QStringLiteral("doublons_probables"), counts.probable},
            {QStringLiteral("laissees"), counts.left},
            {QStringLiteral("rejetees"), counts.rejected},
            {QStringLiteral("ignorees"), counts.skipped}};
}

// A rejected line has no bank data, so its object holds only the file line, the state and the
// reason. Every other line adds the ISO date, the amount as text, the label, the cheque, the bank
// id and whether it is ticked.
QJsonObject lineObject(const ImportLine &line)
{
    QJsonObject object{{QStringLiteral("ligne"), line.fileLine},
                       {QStringLiteral("etat"), stateText(line.state)}};
    if (line.state == ImportState::Rejected) {
        object.insert(QStringLiteral("motif"), line.reason);
        return object;
    }
    object.insert(QStringLiteral("date"), line.bank.booking.toString(Qt::ISODate));
    object.insert(QStringLiteral("montant"), centsText(line.bank.cents));
    object.insert(QStringLiteral("libelle"), line.bank.label);
    // A missing cheque becomes JSON null rather than being left out, so the key is present on
    // every non-rejected line.
    object.insert(QStringLiteral("cheque"),
                  line.bank.cheque ? QJsonValue(double(*line.bank.cheque)) : QJsonValue());
    object.insert(QStringLiteral("id_banque"), line.bank.bankId);
    object.insert(QStringLiteral("importee"), line.ticked);
    // The existing operation is named only for lines to point or probable duplicates that have
    // candidates. A chosen index below zero falls back to the first candidate, so chosen -1 reads
    // candidates[0].
    if (!line.candidates.empty() &&
        (line.state == ImportState::ToPoint || line.state == ImportState::Probable))
        object.insert(QStringLiteral("operation_existante"),
                      double(*line.candidates[std::size_t(std::max(line.chosen, 0))].number));
    // A reused bank id adds a "motif" even though the line is not rejected.
    if (line.reusedBankId)
        object.insert(QStringLiteral("motif"), QStringLiteral("identifiant réutilisé"));
    return object;
}

// The text report gives a header with the file name, the format and the preset in brackets when
// there is one, then the counts, then one line per rejected line with its reason. "à pointer" adds
// pointed and left lines, so 3 pointed and 1 left show 4.
void printCounts(QTextStream &out, const ImportPreview &preview)
{
    const ImportCounts counts = preview.counts();
    out << QStringLiteral("Relevé « %1 » : %2%3, %4 lignes.\n")
               .arg(preview.fileName, preview.reading.format,
                    preview.reading.preset.isEmpty() ? QString()
                                                     : QStringLiteral(" (%1)").arg(preview.reading.preset))
               .arg(counts.total());
    if (preview.alreadyImportedOn)
        out << QStringLiteral("Ce fichier a déjà été importé le %1.\n")
                   .arg(preview.alreadyImportedOn->toString(QStringLiteral("dd/MM/yyyy à HH:mm")));
    out << QStringLiteral(
               "  nouvelles : %1\n  à pointer : %2\n  déjà présentes : %3\n  doublons probables non "
               "importés : %4\n  rejetées : %5\n  ignorées : %6\n")
               .arg(counts.added)
               .arg(counts.pointed + counts.left)
               .arg(counts.present)
               .arg(counts.probable)
               .arg(counts.rejected)
               .arg(counts.skipped);
    for (const ImportLine &line : preview.lines) {
        if (line.state == ImportState::Rejected)
            out << QStringLiteral("  ligne %1 rejetée : %2\n").arg(line.fileLine).arg(line.reason);
    }
}

} // namespace

ImportCommand::ImportCommand(QString dataDirectory, CommandLine::ImportRequest request, const Clock &clock)
    : m_dataDirectory(std::move(dataDirectory)), m_request(std::move(request)), m_clock(clock)
{
}

QString ImportCommand::readPasswordFromStandardInput()
{
    // Echo is turned off only when standard input is a terminal. Piped input is read as one line
    // with no prompt, so a script can feed the password.
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        // The prompt goes to standard error so that it does not mix with what is written to
        // standard output.
        std::fputs("Mot de passe : ", stderr);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    // The saved terminal settings are put back after the read, and a line break is written because
    // the typed Enter was not echoed.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    // A line ended with CR LF would otherwise keep its carriage return as part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The bytes are decoded in the local 8-bit encoding. Input that ends without any line gives an
    // empty password.
    return QString::fromLocal8Bit(line.c_str());
}

int ImportCommand::run(QTextStream &out, QTextStream &err, const PasswordReader &password)
{
    // Every refusal writes its message and a line break to err, flushes it and yields exit code 1.
    const auto refuse = [&](const QString &message) {
        err << message << '\n';
        err.flush();
        return Refused;
    };
    try {
        // One program per book: an open window holds the lock, and the import waits for it to close.
        DataDirectoryLock lock(m_dataDirectory);
        lock.take();
        const QString settingsPath = settings::pathIn(m_dataDirectory);
        // Leftover temporary files of interrupted atomic writes to the settings and to the
        // journal's companion file are removed, and an interrupted restore is dealt with, all
        // under the lock and before anything is read.
        AtomicFile::removeLeftovers(settingsPath);
        AtomicFile::removeLeftovers(JournalFiles::companionPath(m_dataDirectory));
        backup::recoverInterruptedRestore(m_dataDirectory);

        // The password is checked before the journal is opened. A settings file that cannot be
        // loaded refuses with its own message instead.
        PasswordKeeper keeper(settingsPath);
        keeper.reload();
        if (!keeper.loadError().isEmpty())
            return refuse(keeper.loadError());
        if (!keeper.matches(password()))
            return refuse(QStringLiteral("Mot de passe incorrect : rien n'a été importé."));

        EnvironmentModels models;
        AccountBook accounts;
        // The journal is opened with the table password held in the settings, the book is built
        // over it, and the book is started with the environment lists before the preview is made.
        Journal journal(m_dataDirectory, settings::tablePassword(settingsPath));
        Book book(journal, accounts, m_clock);
        book.start(models);
        StatementImport importer(book, models);
        ImportPreview preview = importer.preview(m_request.account, m_request.file);
        // Choosing the columns of an unknown layout needs the window, so such a file is refused
        // here and nothing is written.
        if (preview.reading.needsMapping)
            return refuse(
                QStringLiteral("Le fichier « %1 » n'a la présentation d'aucune banque connue : importez-le "
                               "une première fois depuis l'écran « Import de relevé » pour choisir ses "
                               "colonnes, qui seront retenues pour ce compte.")
                    .arg(preview.fileName));
        const ImportCounts counts = preview.counts();
        bool imported = false;
        QString refusal;
        // The account warning is checked before the rejected lines, so at most one refusal is
        // given. The warning is cut before its " Importer quand même ?" question and a --forcer
        // hint is added. With --forcer, neither check refuses.
        if (!m_request.force && !preview.accountWarning().isEmpty())
            refusal = preview.accountWarning().section(QStringLiteral(" Importer quand même ?"), 0, 0) +
                      QStringLiteral(" Rien n'a été importé (--forcer pour importer quand même).");
        else if (!m_request.force && counts.rejected > 0)
            refusal =
                QStringLiteral("%1 : rien n'a été importé (--forcer pour importer les autres lignes).")
                    .arg(counts.rejected == 1
                             ? QStringLiteral("Une ligne du fichier ne se lit pas")
                             : QStringLiteral("%1 lignes du fichier ne se lisent pas").arg(counts.rejected));
        std::optional<BalanceCheck> balance;
        // Nothing new means no line to add and none to point. In that case nothing is written even
        // without --simulation, and the run still ends with 0.
        const bool nothingNew = counts.added + counts.pointed == 0;
        // The import writes the book first, then the settings are saved. The balance check is only
        // made after a real import.
        if (refusal.isEmpty() && !m_request.simulation && !nothingNew) {
            importer.import(preview);
            book.saveSettings(models);
            imported = true;
            balance = importer.balanceCheck(preview);
        }
        // The JSON report always lists every line and the counts. A refusal appears as "refus" and
        // is also written to err with exit code 1.
        if (m_request.json) {
            QJsonArray lines;
            for (const ImportLine &line : preview.lines)
                lines.append(lineObject(line));
            QJsonObject object{{QStringLiteral("fichier"), preview.fileName},
                               {QStringLiteral("compte"), preview.account},
                               {QStringLiteral("format"), preview.reading.format},
                               {QStringLiteral("presentation"), preview.reading.preset},
                               {QStringLiteral("simulation"), m_request.simulation},
                               {QStringLiteral("importe"), imported},
                               {QStringLiteral("lignes"), lines},
                               {QStringLiteral("comptes"), countsObject(counts)}};
            if (preview.alreadyImportedOn)
                object.insert(QStringLiteral("deja_importe_le"),
                              preview.alreadyImportedOn->toString(Qt::ISODate));
            if (!refusal.isEmpty())
                object.insert(QStringLiteral("refus"), refusal);
            out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        } else {
            // The text report ends with the import summary, the simulation notice or the
            // nothing-new notice. A refusal prints no closing line here; it goes to err.
            printCounts(out, preview);
            if (imported)
                out << QStringLiteral("Import terminé : %1, %2.\n")
                           .arg(countedText(counts.added, QStringLiteral("opération ajoutée"),
                                            QStringLiteral("opérations ajoutées")),
                                countedText(counts.pointed, QStringLiteral("opération pointée"),
                                            QStringLiteral("opérations pointées")));
            else if (refusal.isEmpty() && m_request.simulation)
                out << QStringLiteral("Simulation : rien n'a été écrit.\n");
            else if (refusal.isEmpty())
                out << QStringLiteral("Rien de nouveau à importer.\n");
            if (balance)
                out << balance->text() << '\n';
        }
        // out is flushed before any refusal is written to err, so the report comes before the
        // error message when both reach one terminal.
        out.flush();
        if (!refusal.isEmpty())
            return refuse(refusal);
        return Imported;
    } catch (const UserError &error) {
        return refuse(error.message());
    }
}

} // namespace talvane
