/*
 * Builds the operations sub-menu: six screen buttons, from entering operations to bank
 * reconciliation, added top to bottom in this order, then the return button, whose hint repeats
 * its caption. Each button opens its screen through the shared opener. Every button except the
 * post-detail one first moves the focus to the status line.
 */
#include "ui/shell/TMenuOperations.h"

#include <QPushButton>

namespace talvane {

TMenuOperations::TMenuOperations(Prompts &prompts, Help &help, ScreenOpener &opener, QWidget *parent)
    : SubMenuWindow(QStringLiteral("Opérations Comptables"), HelpTopic, prompts, help, opener, parent)
{
    setObjectName(QStringLiteral("MenuOperations"));
    // No button pointers are kept, because this menu has no activated override that enables
    // buttons again.
    addScreenButton(
        QStringLiteral("BtSaisieOp"), QStringLiteral("Saisie des Opérations de Dépenses et de Recettes"),
        QStringLiteral("Ajout, Modification ou Suppression d'une opération bancaire"), Screen::Journal);
    addScreenButton(QStringLiteral("BtReleves"), QStringLiteral("Consultation des Relevés de Banque"),
                    QStringLiteral("Consultation et Impression des relevés de banque mensuels"),
                    Screen::Statements);
    addScreenButton(QStringLiteral("BtDetailPoste"), QStringLiteral("Détail des opérations par poste"),
                    QStringLiteral("Consultation et Impression de relevé détaillé par poste"),
                    Screen::PostDetail);
    addScreenButton(QStringLiteral("BtCorbeille"), QStringLiteral("Corbeille des opérations supprimées"),
                    QStringLiteral("Restauration des opérations supprimées, ou vidage de la corbeille"),
                    Screen::Bin);
    addScreenButton(QStringLiteral("BtImport"), QStringLiteral("Import de relevé"),
                    QStringLiteral("Importer le relevé de la banque : CSV, OFX, QIF ou CFONB 120"),
                    Screen::Import);
    addScreenButton(QStringLiteral("BtRapprochement"), QStringLiteral("Rapprochement bancaire"),
                    QStringLiteral("Rapprocher un compte avec le relevé de la banque : cocher les opérations "
                                   "jusqu'à un écart de 0,00"),
                    Screen::Reconciliation);
    // The post detail keeps the focus where it was before its screen opens.
    keepFocusFor(Screen::PostDetail);
    // The return button is not wired through open, so clicking it moves no focus and runs no
    // opener; it only hides the sub-menu.
    addReturnButton(QStringLiteral("Retour au Menu Principal"));
}

} // namespace talvane
