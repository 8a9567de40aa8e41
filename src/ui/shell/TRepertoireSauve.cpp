/*
 * Builds the modal dialog that picks a backup or restore directory and returns it from choose().
 * Each showing rebuilds the list of automatic backups, which is shown only for a restore, and
 * resets the choice. Picking a list row and picking a folder in Qt's directory dialog both go
 * through setChosen(). setChosen() keeps m_chosen, the red path label and the enabled state of the
 * OK button in step.
 */
#include "ui/shell/TRepertoireSauve.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvane {

TRepertoireSauve::TRepertoireSauve(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("RepertoireSauve"));
    setWindowTitle(QStringLiteral("Entrez le répertoire de Sauvegarde"));
    setModal(true);

    m_backupsLabel =
        new QLabel(QStringLiteral("Sauvegardes &automatiques (la plus récente d'abord) :"), this);
    m_backups = new QListWidget(this);
    m_backups->setObjectName(QStringLiteral("DirectoryList"));
    m_backups->setAccessibleName(QStringLiteral("Sauvegardes automatiques"));
    m_backupsLabel->setBuddy(m_backups);
    // Rows show only the folder name, and the full path sits in Qt::UserRole. The empty text of a
    // cleared list is ignored.
    connect(m_backups, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            setChosen(m_backups->currentItem()->data(Qt::UserRole).toString());
    });

    auto *other = new QPushButton(QStringLiteral("Autre &répertoire..."), this);
    other->setObjectName(QStringLiteral("BtParcourir"));
    // The browse button is not auto-default, so Enter keeps going to the OK button.
    other->setAutoDefault(false);
    connect(other, &QPushButton::clicked, this, &TRepertoireSauve::browse);

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("Label1"));
    m_path->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The path is selectable so it can be copied.
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *advice = new QLabel(
        QStringLiteral("Choisissez, de préférence, une sauvegarde sur une clé USB ou sur un autre disque."),
        this);
    advice->setObjectName(QStringLiteral("Label2"));
    advice->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("Sauvegarder"), this);
    m_ok->setObjectName(QStringLiteral("BtOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("BtCancel"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_backupsLabel);
    layout->addWidget(m_backups);
    layout->addWidget(other, 0, Qt::AlignLeft);
    layout->addWidget(m_path);
    layout->addWidget(advice);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

std::optional<QString> TRepertoireSauve::choose(Purpose purpose, const QStringList &automaticBackups)
{
    m_ok->setText(purpose == Purpose::Backup ? QStringLiteral("Sauvegarder") : QStringLiteral("Restaurer"));
    m_backups->clear();
    for (const QString &folder : automaticBackups) {
        // Example: the folder /b/auto2 becomes a row reading auto2 that carries /b/auto2.
        auto *item = new QListWidgetItem(QDir(folder).dirName(), m_backups);
        item->setData(Qt::UserRole, folder);
    }
    const bool offerBackups = purpose == Purpose::Restore && !automaticBackups.isEmpty();
    m_backups->setVisible(offerBackups);
    m_backupsLabel->setVisible(offerBackups);
    // The choice starts empty, which disables OK. Selecting row 0 afterwards, not before, lets the
    // handler choose the first (newest) backup without being overwritten.
    setChosen(QString());
    if (offerBackups)
        m_backups->setCurrentRow(0);
    // The dialog is resized to fit the list that was just shown or hidden.
    adjustSize();
    // Cancelling, or closing with no directory chosen, yields nothing.
    if (exec() != QDialog::Accepted || m_chosen.isEmpty())
        return std::nullopt;
    return m_chosen;
}

void TRepertoireSauve::setChosen(const QString &directory)
{
    m_chosen = directory;
    m_path->setText(directory.isEmpty() ? QStringLiteral("(aucun répertoire choisi)")
                                        : QDir::toNativeSeparators(directory));
    m_ok->setEnabled(!directory.isEmpty());
}

void TRepertoireSauve::browse()
{
    // The directory dialog starts from the current choice, or from the home folder when there is
    // none. A cancelled dialog returns an empty string, which changes nothing.
    const QString directory = QFileDialog::getExistingDirectory(
        this, windowTitle(), m_chosen.isEmpty() ? QDir::homePath() : m_chosen, QFileDialog::ShowDirsOnly);
    if (!directory.isEmpty()) {
        // The list highlight is cleared so the row no longer looks like the choice.
        m_backups->clearSelection();
        setChosen(directory);
    }
}

} // namespace talvane
