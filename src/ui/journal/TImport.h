#pragma once

#include "session/StatementImport.h"
#include "statements/StatementFile.h"
#include "ui/widgets/BandedBackground.h"

#include <QDate>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace talvane {

class Book;
class EnvironmentModels;
class FileChooser;
class Help;
class HintLine;
class ImportLinesModel;
class Prompts;

// "Import de relevé": a bank's file (CSV, OFX, QIF, CFONB 120) read for an account, its lines shown with
// what the import would do with each (new, to point, already present, probable duplicate, rejected), the
// user's ticks, modes, posts and rows to point, then the ticked lines written as one action of the book.
// A CSV that no bank's layout recognises goes through "Colonnes du fichier" first. "Annuler un import…"
// takes an earlier import of the account back. The matching and the writing are StatementImport's and
// the book's; this window shows, asks and hands over.
class TImport : public BandedWindow
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 21;

    TImport(Book &book, EnvironmentModels &models, FileChooser &files, Prompts &prompts, Help &help,
            QWidget *parent = nullptr);
    ~TImport() override;

    HintLine &hintLine() const { return *m_hintLine; }
    // The preview shown, with the user's changes; nullopt before a file is read.
    const std::optional<ImportPreview> &preview() const { return m_preview; }

signals:
    // "Rapprocher le relevé au …": the statement of the file just imported, its date and end balance (in
    // the book's currency) as the file states them.
    void reconcileRequested(const QString &account, QDate date, double end);

protected:
    void activatedAfterShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BtChoisirFichierClick();
    void CbCompteActivated();
    void CbCompteFichierActivated();
    void BtImporterClick();
    void BtAnnulerImportClick();
    void BtRapprocherClick();
    void BtRetourClick();

    void refreshAccounts();
    QString account() const;
    // Reads the file for the chosen account and shows it; the mapping step first when the file needs it.
    // Returns false when the user gave up the mapping step; UserError when the file cannot be read, and
    // then nothing shown changes.
    bool readFile(const QString &path, statements::ReadOptions options);
    void showPreview();
    void clearPreview();
    void showCounts();
    QString formatText() const;
    // After an import whose file states its closing balance: the offer to reconcile that statement.
    void offerReconciliation(const QString &account, const std::optional<BalanceCheck> &balance);

    Book &m_book;
    EnvironmentModels &m_models;
    FileChooser &m_files;
    Prompts &m_prompts;
    Help &m_help;
    StatementImport m_importer;
    std::optional<ImportPreview> m_preview;
    QString m_path;
    statements::ReadOptions m_options;
    QString m_offeredAccount;
    std::optional<BalanceCheck> m_offeredStatement;

    QComboBox *m_account = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_choose = nullptr;
    QLabel *m_fileAccountCaption = nullptr;
    QComboBox *m_fileAccount = nullptr;
    QLabel *m_format = nullptr;
    ImportLinesModel *m_lines = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_counts = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancelImport = nullptr;
    QPushButton *m_reconcile = nullptr;
    QPushButton *m_aide = nullptr;
    QPushButton *m_retour = nullptr;
    QStatusBar *m_statusBar = nullptr;
    HintLine *m_hintLine = nullptr;
};

} // namespace talvane
