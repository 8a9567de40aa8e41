/*
 * Runs one handler and turns what it throws into an error message, so that the program keeps
 * going.
 */
#include "ui/widgets/Guarded.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "session/Prompts.h"

#include <exception>

namespace talvane {

bool guarded(Prompts &prompts, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const UserError &error) {
        prompts.error(shell::applicationTitle(), error.message());
    } catch (const std::exception &error) {
        prompts.error(shell::applicationTitle(),
                      QStringLiteral("Erreur inattendue : %1").arg(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

} // namespace talvane
