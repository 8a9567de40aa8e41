#pragma once

#include "session/DirectoryChooser.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace talvane {

// "Entrez le répertoire de Sauvegarde": the directory of a backup or of a restore. For a restore the
// automatic backups come first, newest first; "Autre répertoire..." opens Qt's directory dialog for any
// other.
class TRepertoireSauve final : public QDialog, public DirectoryChooser
{
    Q_OBJECT
public:
    explicit TRepertoireSauve(QWidget *parent = nullptr);

    std::optional<QString> choose(Purpose purpose, const QStringList &automaticBackups) override;

    QString chosenDirectory() const { return m_chosen; }

private:
    void setChosen(const QString &directory);
    void browse();

    QListWidget *m_backups = nullptr;
    QLabel *m_backupsLabel = nullptr;
    QLabel *m_path = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_chosen;
};

} // namespace talvane
