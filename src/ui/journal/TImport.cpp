/*
 * Imports a bank statement file into an account. A chosen file is read into an ImportPreview
 * through the importer and shown in an ImportLinesModel, where lines are ticked or edited, and the
 * ticked lines are then written. m_preview, m_path and m_options form the screen's state: readFile
 * sets all three only on success, clearPreview resets them, and showPreview and showCounts redraw
 * from them. After an import or a cancelled import, the same file is read again so its lines show
 * their new state. An import that gives a balance check offers reconciliation through
 * reconcileRequested.
 */
#include "ui/journal/TImport.h"

#include "core/Numbers.h"
#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/AccountBook.h"
#include "session/Book.h"
#include "session/EnvironmentModels.h"
#include "session/FileChooser.h"
#include "session/Prompts.h"
#include "statements/StatementText.h"
#include "store/Settings.h"
#include "ui/journal/DlgColonnes.h"
#include "ui/journal/DlgImports.h"
#include "ui/journal/ImportChoiceDelegate.h"
#include "ui/journal/ImportLinesModel.h"
#include "ui/journal/ImportTexts.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/Help.h"
#include "ui/widgets/HelpKey.h"
#include "ui/widgets/HintLine.h"
#include "ui/widgets/OperationsGrid.h"
#include "ui/widgets/ScreenParts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace talvane {

namespace {

const QString LabelStyle = QStringLiteral("color: white; font-weight: bold;");
const QString TextStyle = QStringLiteral("color: white;");
const QString Caption = QStringLiteral("Import de relevé");
// The reasons of rejected lines named in the question before an import.
constexpr int ReasonsNamed = 3;

QString dateOrderText(statements::DateOrder order)
{
    switch (order) {
    case statements::DateOrder::YearMonthDay:
        return QStringLiteral("année-mois-jour");
    case statements::DateOrder::MonthDayYear:
        return QStringLiteral("mois/jour/année");
    case statements::DateOrder::DayMonthYear:
        // DayMonthYear breaks out to the final return, which also answers any value outside the
        // three cases.
        break;
    }
    return QStringLiteral("jour/mois/année");
}

// "N lignes du fichier ne se lisent pas (ligne 4 : …). Importer les autres lignes ?"
QString rejectedQuestion(const ImportPreview &preview, int rejected)
{
    QStringList reasons;
    for (const ImportLine &line : preview.lines) {
        if (line.state != ImportState::Rejected)
            continue;
        // With five rejected lines, the first three are quoted and the fourth adds "…" and ends
        // the loop. The count in the head comes from the caller, not from this loop.
        if (reasons.size() == ReasonsNamed) {
            reasons << QStringLiteral("…");
            break;
        }
        reasons << QStringLiteral("ligne %1 : %2").arg(line.fileLine).arg(line.reason);
    }
    const QString head = rejected == 1
                             ? QStringLiteral("Une ligne du fichier ne se lit pas")
                             : QStringLiteral("%1 lignes du fichier ne se lisent pas").arg(rejected);
    return QStringLiteral("%1 (%2). Importer les autres lignes ?")
        .arg(head, reasons.join(QStringLiteral(" ; ")));
}

} // namespace

TImport::TImport(Book &book, EnvironmentModels &models, FileChooser &files, Prompts &prompts, Help &help,
                 QWidget *parent)
    : BandedWindow(BandScheme::Blue, parent), m_book(book), m_models(models), m_files(files),
      m_prompts(prompts), m_help(help), m_importer(book, models)
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_statusBar = helpLineBar(this);
    m_hintLine = new HintLine(this, m_statusBar, shell::titleLine());
    new HelpKey(this, m_help, HelpTopic);

    QVBoxLayout *content = contentAboveStatusBar(this, m_statusBar);
    content->setContentsMargins(16, 12, 16, 8);
    content->setSpacing(10);

    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("CbCompte"));
    m_account->setMinimumWidth(180);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("EdFichier"));
    m_file->setReadOnly(true);
    m_choose = screenButton(this, QStringLiteral("BtChoisirFichier"), QStringLiteral("&Choisir le fichier…"));
    m_choose->setMinimumWidth(150);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(
        bandLabel(this, QStringLiteral("LabelCompte"), QStringLiteral("Co&mpte :"), LabelStyle, m_account));
    top->addWidget(m_account);
    top->addSpacing(16);
    top->addWidget(
        bandLabel(this, QStringLiteral("LabelFichier"), QStringLiteral("&Fichier :"), LabelStyle, m_file));
    top->addWidget(m_file, 1);
    top->addWidget(m_choose);
    content->addLayout(top);

    m_fileAccount = new QComboBox(this);
    m_fileAccount->setObjectName(QStringLiteral("CbCompteFichier"));
    m_fileAccount->setMinimumWidth(180);
    m_fileAccountCaption = bandLabel(this, QStringLiteral("LabelCompteFichier"),
                                     QStringLiteral("Compte du fic&hier :"), LabelStyle, m_fileAccount);
    m_format = bandLabel(this, QStringLiteral("LbFormat"), QString(), TextStyle);
    m_format->setWordWrap(true);
    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(m_fileAccountCaption);
    second->addWidget(m_fileAccount);
    second->addSpacing(16);
    second->addWidget(m_format, 1);
    content->addLayout(second);

    m_lines = new ImportLinesModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("GrLignes"));
    m_grid->setModel(m_lines);
    m_grid->setItemDelegate(new ImportChoiceDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(ImportLinesModel::Label, QHeaderView::Stretch);
    m_grid->setTabKeyNavigation(false);
    m_grid->setMinimumSize(720, 280);
    m_grid->setAccessibleName(QStringLiteral("Lignes du relevé"));
    nameGridParts(m_grid);
    // The window filters the grid's events, so Space reaches eventFilter before the view can
    // handle it.
    m_grid->installEventFilter(this);
    content->addWidget(bandLabel(this, QStringLiteral("LabelLignes"), QStringLiteral("&Lignes du relevé"),
                                 LabelStyle, m_grid));
    content->addWidget(m_grid, 1);

    // What the import would do, read as it changes: its accessible name is its text.
    m_counts = bandLabel(this, QStringLiteral("LbComptes"), QString(), LabelStyle);
    content->addWidget(m_counts);

    m_import = screenButton(this, QStringLiteral("BtImporter"), QStringLiteral("&Importer"));
    m_cancelImport =
        screenButton(this, QStringLiteral("BtAnnulerImport"), QStringLiteral("&Annuler un import…"));
    m_cancelImport->setMinimumWidth(150);
    m_reconcile = screenButton(this, QStringLiteral("BtRapprocher"), QStringLiteral("Rapprocher le relevé"));
    m_reconcile->setMinimumWidth(220);
    // Hidden until an import gives a balance check; offerReconciliation shows and hides it.
    m_reconcile->hide();
    m_aide = screenButton(this, QStringLiteral("BtAide"), QStringLiteral("Aide"));
    m_retour = screenButton(this, QStringLiteral("BtRetour"), QStringLiteral("Retour"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    for (QPushButton *button : {m_import, m_cancelImport, m_reconcile, m_aide, m_retour})
        buttons->addWidget(button);
    buttons->addStretch(1);
    content->addLayout(buttons);

    m_hintLine->addHint(m_account, QStringLiteral("Le compte qui reçoit les opérations du relevé"));
    m_hintLine->addHint(m_file, QStringLiteral("Le relevé lu"));
    m_hintLine->addHint(m_choose,
                        QStringLiteral("Choisir le relevé de la banque : CSV, OFX, QIF ou CFONB 120"));
    m_hintLine->addHint(m_fileAccount, QStringLiteral("Le compte du fichier dont les lignes sont importées"));
    m_hintLine->addHint(m_grid, QStringLiteral("Espace coche ou décoche la ligne ; F2 change son mode, son "
                                               "poste ou l'opération à pointer"));
    m_hintLine->addHint(m_import, QStringLiteral("Écrit les lignes cochées dans le journal"));
    m_hintLine->addHint(m_cancelImport, QStringLiteral("Retire du journal un import précédent de ce compte"));
    m_hintLine->addHint(m_reconcile,
                        QStringLiteral("Rapproche le compte avec le relevé importé, à son solde final"));
    m_hintLine->addHint(m_aide, QStringLiteral("Aide sur cet écran"));
    m_hintLine->addHint(m_retour, QStringLiteral("Retour au Menu précédent"));
    chainTabOrder({m_account, m_file, m_choose, m_fileAccount, m_grid, m_import, m_cancelImport, m_reconcile,
                   m_aide, m_retour});

    const auto handle = [this](void (TImport::*handler)()) { return guardedSlot(m_prompts, this, handler); };
    connect(m_choose, &QPushButton::clicked, this, handle(&TImport::BtChoisirFichierClick));
    connect(m_account, &QComboBox::activated, this, handle(&TImport::CbCompteActivated));
    connect(m_fileAccount, &QComboBox::activated, this, handle(&TImport::CbCompteFichierActivated));
    connect(m_import, &QPushButton::clicked, this, handle(&TImport::BtImporterClick));
    connect(m_cancelImport, &QPushButton::clicked, this, handle(&TImport::BtAnnulerImportClick));
    connect(m_reconcile, &QPushButton::clicked, this, handle(&TImport::BtRapprocherClick));
    connect(m_aide, &QPushButton::clicked, this, [this] { m_help.showTopic(HelpTopic); });
    connect(m_retour, &QPushButton::clicked, this, handle(&TImport::BtRetourClick));
    returnOnEscape(this, handle(&TImport::BtRetourClick));
    // Each tick recounts at once, and Importer is enabled or disabled with the counts.
    connect(m_lines, &ImportLinesModel::ticksChanged, this, &TImport::showCounts);
    // Accounts added, renamed or removed elsewhere refill the list.
    connect(&m_book.accounts(), &AccountBook::namesChanged, this, &TImport::refreshAccounts);

    refreshAccounts();
    // The screen starts with no file, so showCounts leaves Importer disabled.
    clearPreview();
}

TImport::~TImport() = default;

void TImport::activatedAfterShow()
{
    // The accounts are refilled before the reread below, which reads the file for the account the
    // refreshed list keeps.
    guarded(m_prompts, [this] {
        m_book.open();
        refreshAccounts();
    });
    // The book may have changed since the file was read (rows typed, another import): read it again.
    if (!m_path.isEmpty() && !guarded(m_prompts, [this] { readFile(m_path, m_options); }))
        clearPreview();
}

bool TImport::eventFilter(QObject *watched, QEvent *event)
{
    // Space ticks or unticks the current line, whichever cell is current (an open list takes its own keys).
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // Space is consumed even with no current line, so the view never handles Space itself.
        if (m_grid->currentIndex().isValid())
            m_lines->toggle(m_grid->currentIndex().row());
        return true;
    }
    return BandedWindow::eventFilter(watched, event);
}

QString TImport::account() const
{
    return m_account->currentText();
}

void TImport::refreshAccounts()
{
    // While a file is read, the kept account is the preview's, so the list keeps showing the
    // account the lines were matched against. The blocker silences the combo's signals while it is
    // cleared and refilled.
    const QString kept = m_preview ? m_preview->account : m_account->currentText();
    const QSignalBlocker quiet(m_account);
    m_account->clear();
    m_account->addItems(m_book.accounts().names());
    // findText gives -1 for a name that is no longer listed, and max falls back to the first
    // account.
    m_account->setCurrentIndex(std::max(0, m_account->findText(kept)));
}

void TImport::BtChoisirFichierClick()
{
    // currentText is empty when the list holds no account.
    if (account().isEmpty()) {
        m_prompts.warning(shell::warningCaption(), QStringLiteral("Aucun compte n'est défini."));
        return;
    }
    const QString settings = m_book.settingsPath();
    // The first file is looked for in the saved import folder, and later files in the folder of
    // the file last read.
    const QString start =
        m_path.isEmpty() ? settings::importFolder(settings) : QFileInfo(m_path).absolutePath();
    const std::optional<QString> chosen = m_files.chooseStatement(start);
    if (!chosen)
        return;
    const QString folder = QFileInfo(*chosen).absolutePath();
    // The setting is written only when the folder differs, so picking again from the same folder
    // leaves the settings file alone.
    if (folder != settings::importFolder(settings)) {
        // The folder is a convenience: a settings file that cannot be written does not stop the import.
        try {
            settings::setImportFolder(settings, folder);
        } catch (const UserError &error) {
            m_prompts.warning(shell::warningCaption(), error.message());
        }
    }
    // Another file: its own columns, not those chosen for the previous one.
    readFile(*chosen, {});
}

void TImport::CbCompteActivated()
{
    // Nothing is read with no file, or when the chosen account is the one the preview was matched
    // against.
    if (m_path.isEmpty() || (m_preview && m_preview->account == account()))
        return;
    const QString previous = m_preview ? m_preview->account : QString();
    bool read = false;
    // A file that the other account cannot take leaves the screen as it was, account included.
    guarded(m_prompts, [&] { read = readFile(m_path, m_options); });
    // readFile leaves m_path, m_options and m_preview untouched when it throws or when the column
    // dialog is cancelled, so only the combo needs setting back, with its signals blocked.
    if (!read) {
        const QSignalBlocker quiet(m_account);
        m_account->setCurrentIndex(std::max(0, m_account->findText(previous)));
    }
}

bool TImport::readFile(const QString &path, statements::ReadOptions options)
{
    // The preview is built in a local and copied to the members only after every step succeeds, so
    // a throw or a cancel leaves the screen on the previous file.
    ImportPreview preview;
    {
        // The busy cursor is scoped to this block so it is gone before the column dialog opens.
        const BusyCursor busy;
        preview = m_importer.preview(account(), path, options);
    }
    // When the importer cannot tell the columns, the raw bytes go to DlgColonnes, and the file is
    // read again with the chosen mapping. A mapping that still cannot read the file throws.
    if (preview.reading.needsMapping) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(
                QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(path, file.errorString()));
        DlgColonnes columns(file.readAll(), this);
        // A cancel returns false without a message and without touching the members.
        if (columns.exec() != QDialog::Accepted)
            return false;
        options.mapping = columns.mapping();
        const BusyCursor busy;
        preview = m_importer.preview(account(), path, options);
        if (preview.reading.needsMapping)
            throw UserError(QStringLiteral("Ces colonnes ne permettent pas de lire le fichier « %1 ».")
                                .arg(preview.fileName));
    }
    m_path = path;
    // The options kept here include any mapping, so later rereads of the same file do not ask for
    // the columns again.
    m_options = options;
    m_preview = std::move(preview);
    m_file->setText(QDir::toNativeSeparators(path));
    showPreview();
    return true;
}

void TImport::CbCompteFichierActivated()
{
    if (!m_preview)
        return;
    const QString key = m_fileAccount->currentText();
    if (key == m_preview->fileKey)
        return;
    // The copy is rematched before it replaces m_preview, so a throw from rematch, caught by the
    // guarded slot, leaves the current preview as it was.
    ImportPreview preview = *m_preview;
    preview.fileKey = key;
    {
        const BusyCursor busy;
        m_importer.rematch(preview);
    }
    m_preview = std::move(preview);
    showPreview();
}

QString TImport::formatText() const
{
    // Called only from showPreview, when m_preview is set.
    const statements::StatementReading &reading = m_preview->reading;
    QStringList lines;
    QString format = reading.format;
    if (!reading.preset.isEmpty())
        format += QStringLiteral(" (%1)").arg(reading.preset);
    lines << QStringLiteral("Format : %1, %2").arg(format, statements::encodingName(reading.encoding));
    if (m_preview->alreadyImportedOn)
        lines << QStringLiteral("Ce fichier a déjà été importé le %1.")
                     .arg(m_preview->alreadyImportedOn->toString(QStringLiteral("dd/MM/yyyy à HH:mm")));
    // The date-order warning shows only when an order was found and the reader guessed it.
    if (reading.dateOrder && reading.dateOrderGuessed)
        lines << QStringLiteral(
                     "Les dates ont été lues dans l'ordre %1, qu'aucune date du fichier ne décide : "
                     "vérifiez-les.")
                     .arg(dateOrderText(*reading.dateOrder));
    return lines.join(QLatin1Char('\n'));
}

void TImport::showPreview()
{
    // A new preview withdraws any pending reconciliation offer; BtImporterClick makes its offer
    // again after its reread.
    offerReconciliation(QString(), std::nullopt);
    const int keptRow = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // The model gets the address of the held preview. Each assignment to m_preview in this file is
    // followed by showPreview, or in clearPreview by setPreview(nullptr), so the model is never
    // left with a replaced preview.
    m_lines->setPreview(&*m_preview, m_models.journalModeList(), m_models.expensePostList(),
                        m_models.incomePostList());
    m_format->setText(formatText());
    const QStringList &keys = m_preview->reading.accountKeys;
    // The file-account chooser shows only for a file with more than one account. An unknown key
    // gives indexOf -1, and max falls back to the first key.
    const bool several = keys.size() > 1;
    {
        const QSignalBlocker quiet(m_fileAccount);
        m_fileAccount->clear();
        m_fileAccount->addItems(keys);
        m_fileAccount->setCurrentIndex(std::max(0, int(keys.indexOf(m_preview->fileKey))));
    }
    m_fileAccountCaption->setVisible(several);
    m_fileAccount->setVisible(several);
    // A grid with rows always has a current row: screen readers need one.
    if (m_lines->rowCount() > 0)
        m_grid->setCurrentIndex(m_lines->index(std::min(keptRow, m_lines->rowCount() - 1), 0));
    showCounts();
}

void TImport::clearPreview()
{
    offerReconciliation(QString(), std::nullopt);
    m_preview.reset();
    m_path.clear();
    m_options = {};
    m_lines->setPreview(nullptr, {}, {}, {});
    m_file->clear();
    m_format->clear();
    m_fileAccountCaption->hide();
    m_fileAccount->hide();
    showCounts();
}

void TImport::showCounts()
{
    // With no preview, Importer is disabled and the counts read "Aucun relevé lu".
    if (!m_preview) {
        m_counts->setText(QStringLiteral("Aucun relevé lu"));
        m_import->setEnabled(false);
        return;
    }
    const ImportCounts counts = m_preview->counts();
    m_counts->setText(importtexts::countsText(counts));
    // Importer is enabled only when at least one line would be added or pointed; rejected lines
    // alone do not count.
    m_import->setEnabled(counts.added + counts.pointed > 0);
}

void TImport::BtImporterClick()
{
    if (!m_preview)
        return;
    const ImportCounts counts = m_preview->counts();
    // The counts are checked again, since a disabled button is not the only way to reach this
    // slot.
    if (counts.added + counts.pointed == 0)
        return;
    // Both questions default to "Annuler": a slip of Enter writes nothing.
    const QString warning = m_preview->accountWarning();
    // The account warning is asked first, then the rejected lines. Either refusal stops the import
    // before anything is written.
    if (!warning.isEmpty() && !m_prompts.confirm(Caption, warning))
        return;
    if (counts.rejected > 0 && !m_prompts.confirm(Caption, rejectedQuestion(*m_preview, counts.rejected)))
        return;
    {
        const BusyCursor busy;
        m_importer.import(*m_preview);
    }
    QString told = QStringLiteral("Import terminé : %1, %2.")
                       .arg(countedText(counts.added, QStringLiteral("opération ajoutée"),
                                        QStringLiteral("opérations ajoutées")),
                            countedText(counts.pointed, QStringLiteral("opération pointée"),
                                        QStringLiteral("opérations pointées")));
    // The balance check and the account are both read before the reread, because readFile replaces
    // m_preview, and on failure clearPreview empties it.
    const std::optional<BalanceCheck> balance = m_importer.balanceCheck(*m_preview);
    if (balance)
        told += QLatin1Char('\n') + balance->text();
    const QString importedAccount = m_preview->account;
    // The same file read again: its lines now show as already present, and a second import adds nothing.
    if (!guarded(m_prompts, [this] { readFile(m_path, m_options); }))
        clearPreview();
    m_prompts.information(Caption, told);
    // The status line takes only the first line of the message, leaving out the balance text.
    m_hintLine->tell(told.section(QLatin1Char('\n'), 0, 0));
    offerReconciliation(importedAccount, balance);
}

void TImport::offerReconciliation(const QString &account, const std::optional<BalanceCheck> &balance)
{
    // The account and statement are stored so BtRapprocherClick emits what was offered, even if
    // the account list changed since.
    m_offeredAccount = account;
    m_offeredStatement = balance;
    if (!balance) {
        m_reconcile->hide();
        return;
    }
    const QString date = balance->date.toString(QStringLiteral("dd/MM/yyyy"));
    // The button's text carries an ampersand for its mnemonic, while its accessible name is set
    // without it.
    m_reconcile->setText(QStringLiteral("&Rapprocher le relevé au %1").arg(date));
    m_reconcile->setAccessibleName(QStringLiteral("Rapprocher le relevé au %1").arg(date));
    m_reconcile->show();
    // Focus moves to the new button.
    m_reconcile->setFocus();
}

void TImport::BtRapprocherClick()
{
    if (!m_offeredStatement)
        return;
    emit reconcileRequested(m_offeredAccount, m_offeredStatement->date, m_offeredStatement->stated);
}

void TImport::BtAnnulerImportClick()
{
    const QString chosenAccount = account();
    if (chosenAccount.isEmpty())
        return;
    std::vector<ImportRecord> imports;
    for (const ImportRecord &record : m_book.journal().imports(chosenAccount, 20)) {
        // Imports already cancelled are left out, so the dialog lists only those that can still be
        // cancelled.
        if (!record.undone)
            imports.push_back(record);
    }
    if (imports.empty()) {
        m_prompts.information(
            Caption, QStringLiteral("Aucun import du compte « %1 » n'est à annuler.").arg(chosenAccount));
        return;
    }
    DlgImports dialog(chosenAccount, std::move(imports), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<ImportRecord> chosen = dialog.chosen();
    // An accepted dialog with no choice does nothing.
    if (!chosen)
        return;
    const QString question =
        QStringLiteral(
            "Annuler l'import de « %1 » du %2 (%3, %4) ? Les opérations qu'il a ajoutées quitteront "
            "le journal, celles qu'il a pointées perdront leur « E ».")
            .arg(chosen->fileName, chosen->importedAt.toString(QStringLiteral("dd/MM/yyyy à HH:mm")),
                 countedText(chosen->added, QStringLiteral("opération ajoutée"),
                             QStringLiteral("opérations ajoutées")),
                 countedText(chosen->pointed, QStringLiteral("pointée"), QStringLiteral("pointées")));
    if (!m_prompts.confirm(Caption, question))
        return;
    QString told;
    {
        const BusyCursor busy;
        // The book returns the text shown to the user afterwards.
        told = m_book.cancelImport(chosen->id);
    }
    // The file is read again so the lines that the cancelled import added or pointed show as new
    // again. With no file loaded, nothing is read.
    if (!m_path.isEmpty() && !guarded(m_prompts, [this] { readFile(m_path, m_options); }))
        clearPreview();
    m_prompts.information(Caption, told);
    m_hintLine->tell(told);
}

void TImport::BtRetourClick()
{
    // Retour only hides the window; the file and its preview stay for the next show, which reads
    // them again.
    hide();
}

} // namespace talvane
