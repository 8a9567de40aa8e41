#include "ui/widgets/StatementFileDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace talvane {

std::optional<QString> StatementFileDialog::chooseStatement(const QString &startFolder)
{
    // Banks write the extension in either case; ".txt" and ".xml" are common names of CSV and OFX exports.
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QStringLiteral("Choisir le relevé de la banque"), startFolder,
        QStringLiteral("Relevés de banque (*.csv *.CSV *.txt *.ofx *.OFX *.qif *.QIF *.cfo *.xml);;"
                       "Tous les fichiers (*)"));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace talvane
