/*
 * Shows an account's import records in a list and, once the dialog is accepted, hands back the
 * record at the current row through chosen(). The vector is moved in and the list is filled in the
 * same order, so list row i is always m_imports[i]. The dialog cancels nothing itself: the caller
 * runs it, then reads chosen().
 */
#include "ui/journal/DlgImports.h"

#include "core/Numbers.h"
#include "ui/journal/ImportTexts.h"
#include "ui/widgets/ScreenParts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvane {

DlgImports::DlgImports(const QString &account, std::vector<ImportRecord> imports, QWidget *parent)
    : QDialog(parent), m_imports(std::move(imports))
{
    setObjectName(QStringLiteral("DlgImports"));
    setWindowTitle(QStringLiteral("Annuler un import"));
    setModal(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstImports"));
    m_list->setMinimumSize(520, 200);
    // Rows follow the vector's order one for one, which chosen() relies on to map the current row
    // back to a record.
    for (const ImportRecord &record : m_imports)
        m_list->addItem(describe(record));
    auto *caption =
        new QLabel(QStringLiteral("&Imports du compte « %1 », le dernier en premier").arg(account), this);
    caption->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_cancelImport = buttons->addButton(QStringLiteral("&Annuler cet import"), QDialogButtonBox::AcceptRole);
    m_cancelImport->setObjectName(QStringLiteral("BtAnnulerCetImport"));
    QPushButton *close = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BtFermer"));
    // Enter on the list must not cancel an import behind the user's back: only the button does.
    m_cancelImport->setAutoDefault(false);
    // With Fermer as the default button, Enter anywhere in the dialog closes it without a choice.
    close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Les opérations ajoutées par l'import choisi quittent le "
                                                "journal ; celles qu'il a pointées perdent leur « E »."),
                                 this));
    layout->addWidget(buttons);
    chainTabOrder({m_list, m_cancelImport, close});

    // The first row is made current so that accepting at once takes it; with no records no row is
    // current and chosen() gives nothing.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Both buttons only close the dialog; the choice is read afterwards from the current row.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<ImportRecord> DlgImports::chosen() const
{
    // currentRow() is -1 when no row is current.
    const int row = m_list->currentRow();
    // A rejected dialog, no current row or a row past the records all give std::nullopt, so the
    // caller must check before cancelling anything.
    if (result() != QDialog::Accepted || row < 0 || row >= int(m_imports.size()))
        return std::nullopt;
    return m_imports[std::size_t(row)];
}

QString DlgImports::describe(const ImportRecord &record)
{
    // The import time, then the file name, then the added and pointed counts, each passed to
    // countedText with its singular and plural wording.
    return QStringLiteral("%1, %2 : %3, %4")
        .arg(record.importedAt.toString(QStringLiteral("dd/MM/yyyy à HH:mm")), record.fileName,
             countedText(record.added, QStringLiteral("opération ajoutée"),
                         QStringLiteral("opérations ajoutées")),
             countedText(record.pointed, QStringLiteral("pointée"), QStringLiteral("pointées")));
}

} // namespace talvane
