#include "ui/widgets/ProgressRunner.h"

#include "core/ShellTexts.h"
#include "ui/widgets/BusyCursor.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <limits>

namespace talvane {

bool runWithProgress(QWidget *parent, const QString &label, const ProgressWork &work)
{
    QProgressDialog dialog(label, QStringLiteral("Annuler"), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("Progression"));
    dialog.setWindowTitle(shell::applicationTitle());
    dialog.setAccessibleName(QStringLiteral("Progression du traitement"));
    // Nothing else may reach the journal while the work holds its transaction.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);

    // The button, the close box and Escape all stop the work; so does any other end of the dialog.
    bool stopped = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&stopped] { stopped = true; });
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&stopped] { stopped = true; });

    BusyCursor busy;
    dialog.show();
    QCoreApplication::processEvents();

    const ProgressFunction progress = [&](qint64 done, qint64 total) {
        if (!stopped) {
            // The bar counts in int: very large totals are shown in thousandths.
            const bool scaled = total > std::numeric_limits<int>::max();
            const int maximum = scaled ? 1000 : int(std::max<qint64>(total, 0));
            const int value =
                scaled ? int(done * 1000 / total) : int(std::clamp<qint64>(done, 0, qint64(maximum)));
            if (dialog.maximum() != maximum)
                dialog.setMaximum(maximum);
            dialog.setValue(value);
        }
        QCoreApplication::processEvents();
        return !stopped && !dialog.wasCanceled();
    };
    return work(progress);
}

} // namespace talvane
