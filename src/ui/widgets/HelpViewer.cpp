/*
 * Answers every help request with an information message naming the topic number.
 */
#include "ui/widgets/HelpViewer.h"

#include "session/Prompts.h"

namespace talvane {

void HelpViewer::showTopic(int topic)
{
    m_prompts.information(QStringLiteral("Aide"),
                          QStringLiteral("L'aide en ligne (rubrique %1) n'est pas disponible.").arg(topic));
}

} // namespace talvane
