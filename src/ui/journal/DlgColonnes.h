#pragma once

#include "statements/CsvMapping.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace talvane {

// "Colonnes du fichier": the user says how to read a CSV file that no bank's layout recognises. It starts
// from the program's guess (statements::proposedMapping), shows the file's first records cut as the
// choices say, and what is still missing; OK is possible only once the choices can read the file. Nothing
// is applied before the user presses OK.
class DlgColonnes : public QDialog
{
    Q_OBJECT
public:
    explicit DlgColonnes(QByteArray bytes, QWidget *parent = nullptr);

    // The columns as the boxes say now.
    statements::CsvMapping mapping() const { return m_mapping; }

private:
    // Any box changed: the mapping read again from the boxes, then everything that shows it.
    void boxesChanged();
    void showMapping();
    void fillColumnLists();
    void showPreview();
    int columnCount() const;

    QByteArray m_bytes;
    statements::CsvMapping m_mapping;
    QComboBox *m_separator = nullptr;
    QComboBox *m_encoding = nullptr;
    QSpinBox *m_first = nullptr;
    QCheckBox *m_header = nullptr;
    QComboBox *m_booking = nullptr;
    QComboBox *m_value = nullptr;
    QComboBox *m_label = nullptr;
    QComboBox *m_sense = nullptr;
    QComboBox *m_amount = nullptr;
    QComboBox *m_debit = nullptr;
    QComboBox *m_credit = nullptr;
    QComboBox *m_dates = nullptr;
    QTableWidget *m_preview = nullptr;
    QLabel *m_problem = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace talvane
