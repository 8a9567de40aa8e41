/*
 * Builds the environment sub-menu with four screen buttons and a return button that has no hint.
 * It keeps pointers to the accounts, payment-modes and posts buttons and to the return button. On
 * every activation those four buttons are enabled again and the help topic is set back to this
 * menu's topic.
 */
#include "ui/shell/TMenuEnvironnement.h"

#include <QPushButton>

namespace talvane {

TMenuEnvironnement::TMenuEnvironnement(Prompts &prompts, Help &help, ScreenOpener &opener, QWidget *parent)
    : SubMenuWindow(QStringLiteral("Définition de l'environnement de travail"), HelpTopic, prompts, help,
                    opener, parent)
{
    setObjectName(QStringLiteral("MenuEnvironnement"));
    m_creationCompte = addScreenButton(
        QStringLiteral("BtCreationCompte"), QStringLiteral("Création de vos Comptes"),
        QStringLiteral("Définissez le nom de vos comptes et leur solde initial"), Screen::Accounts);
    m_modesPaiements = addScreenButton(
        QStringLiteral("BtModesPaiements"), QStringLiteral("Déclaration des Modes de Paiements"),
        QStringLiteral("Créez, modifiez ou supprimez un mode de paiement"), Screen::PaymentModes);
    m_creDepRec = addScreenButton(
        QStringLiteral("BtCreDepRec"), QStringLiteral("Création des postes de Dépenses et de Recettes"),
        QStringLiteral("Créez, modifiez ou supprimez un poste de dépenses ou de recettes"), Screen::Posts);
    addScreenButton(QStringLiteral("BtChange"), QStringLiteral("Cours du Change"),
                    QStringLiteral("Actualisez les taux de change de différentes monnaies"),
                    Screen::ExchangeRates);
    m_retour = addReturnButton(QString());
}

void TMenuEnvironnement::activated()
{
    // The exchange-rates button is not kept and is not in this list, so activation leaves its
    // enabled state as it is.
    for (QPushButton *button : {m_creationCompte, m_modesPaiements, m_creDepRec, m_retour})
        button->setEnabled(true);
    // Restores this menu's topic on each activation, so F1 here always opens help topic 2.
    setHelpTopic(HelpTopic);
}

} // namespace talvane
