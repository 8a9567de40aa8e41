/*
 * Turns the program's arguments into one CommandLine result: help, version, an error text, a
 * windowless import, or the default action of a fresh CommandLine with an optional data directory.
 * QCommandLineParser does the parsing, and the checks then run in a fixed order. Help comes before
 * version, and both come before any other check. The first failed check returns at once with a
 * text that names the program and points to --help, so only one problem is reported.
 */
#include "app/CommandLine.h"

#include "core/ShellTexts.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace talvane {

CommandLine CommandLine::read(const QStringList &arguments, const QString &version)
{
    // The name used in messages is the file name of the first argument, so "/usr/bin/talvane99"
    // gives "talvane99". An empty list falls back to that same name.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("talvane99") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Talvane99 - La gestion de vos comptes bancaires.\n"
                       "Sans option, ouvre les comptes du répertoire de données habituel : le répertoire du "
                       "programme quand un Talvane.INI s'y trouve, sinon ~/.local/share/Talvane99."));
    // Our own help and version options rather than Qt's, whose --help-all lists options of Qt's own.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide et s'arrête."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Affiche la version du programme et s'arrête."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral(
            "Ouvre les comptes du répertoire <répertoire> (Talvane.INI, BANQUE.DB, BANQUE.PX), qui "
            "doit exister et être accessible en écriture."),
        QStringLiteral("répertoire"));
    const QCommandLineOption importFile(
        QStringLiteral("import"),
        QStringLiteral(
            "Importe sans fenêtre le relevé bancaire <fichier> (CSV, OFX, QIF ou CFONB 120) dans le "
            "compte donné par --compte, après le mot de passe lu sur l'entrée standard."),
        QStringLiteral("fichier"));
    const QCommandLineOption account(QStringLiteral("compte"),
                                     QStringLiteral("Le compte qui reçoit l'import (avec --import)."),
                                     QStringLiteral("nom"));
    const QCommandLineOption simulation(QStringLiteral("simulation"),
                                        QStringLiteral("Avec --import : montre ce qui serait importé, sans "
                                                       "rien écrire."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Avec --import : écrit le résultat en JSON."));
    const QCommandLineOption force(
        QStringLiteral("forcer"), QStringLiteral("Avec --import : importe aussi un fichier d'un autre compte "
                                                 "ou qui a des lignes rejetées."));
    parser.addOption(help);
    parser.addOption(versionOption);
    parser.addOption(dataDir);
    parser.addOption(importFile);
    parser.addOption(account);
    parser.addOption(simulation);
    parser.addOption(json);
    parser.addOption(force);

    CommandLine result;
    // Every refusal sets Error and returns a copy of result. For example, an extra argument "x"
    // gives "talvane99 : argument inattendu « x ».\nPour l'aide : talvane99 --help".
    const auto refuse = [&](const QString &message) {
        result.action = Action::Error;
        result.text = QStringLiteral("%1 : %2\nPour l'aide : %1 --help\n").arg(program, message);
        return result;
    };
    // parse fails on an unknown option or on an option missing its value, and unlike process it
    // does not end the program.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    // Checked before any other validation, so "--help --compte X" still shows the help instead of
    // refusing --compte.
    if (parser.isSet(help)) {
        result.action = Action::Help;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = Action::Version;
        // The version line first, then the notice, as GNU programs print it.
        result.text = QStringLiteral("Talvane99 %1\n%2\n").arg(version, shell::licenceNotice());
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("argument inattendu « %1 ».").arg(parser.positionalArguments().first()));
    // value() returns only the last occurrence, so without this count a repeated --data-dir would
    // quietly keep the last directory.
    if (parser.values(dataDir).size() > 1)
        return refuse(QStringLiteral("l'option --data-dir est donnée plusieurs fois."));
    result.dataDirectory = parser.value(dataDir);
    // Catches a value that is given but empty, as in "--data-dir=".
    if (parser.isSet(dataDir) && result.dataDirectory.isEmpty())
        return refuse(QStringLiteral("l'option --data-dir demande un répertoire non vide."));
    const bool importing = parser.isSet(importFile);
    // Names are printed through names().first(), so the messages read --compte, --simulation,
    // --json or --forcer.
    for (const QCommandLineOption *option : {&account, &simulation, &json, &force}) {
        if (!importing && parser.isSet(*option))
            return refuse(
                QStringLiteral("l'option --%1 ne va qu'avec --import.").arg(option->names().first()));
    }
    // Without --import, the result keeps its default action and carries only the data directory.
    if (!importing)
        return result;
    // Checked before reading the values, because value() would keep just the last file or account.
    if (parser.values(importFile).size() > 1 || parser.values(account).size() > 1)
        return refuse(QStringLiteral("un seul fichier et un seul compte par import."));
    result.import.file = parser.value(importFile);
    result.import.account = parser.value(account);
    if (result.import.file.isEmpty())
        return refuse(QStringLiteral("l'option --import demande un fichier."));
    if (result.import.account.isEmpty())
        return refuse(
            QStringLiteral("l'option --import demande le compte qui reçoit l'import : --compte NOM."));
    // The flags are read only once the file and account are known to be present and single.
    result.import.simulation = parser.isSet(simulation);
    result.import.json = parser.isSet(json);
    result.import.force = parser.isSet(force);
    // Set last, so every refusal above leaves the action at Error and never at Import.
    result.action = Action::Import;
    return result;
}

} // namespace talvane
