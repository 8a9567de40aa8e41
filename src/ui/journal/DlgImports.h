#pragma once

#include "store/ImportRecords.h"

#include <QDialog>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace talvane {

// "Annuler un import": the latest imports of an account that are still in the book (date, file, what
// each added and pointed), the latest first; the user chooses one. The cancel itself is the book's.
class DlgImports : public QDialog
{
    Q_OBJECT
public:
    DlgImports(const QString &account, std::vector<ImportRecord> imports, QWidget *parent = nullptr);

    // The import chosen when the dialog was accepted.
    std::optional<ImportRecord> chosen() const;

    // "12/03/2026 à 10:15, releve.csv : 9 opérations ajoutées, 1 pointée"
    static QString describe(const ImportRecord &record);

private:
    std::vector<ImportRecord> m_imports;
    QListWidget *m_list = nullptr;
    QPushButton *m_cancelImport = nullptr;
};

} // namespace talvane
