#pragma once

#include <functional>

namespace talvane {

class Prompts;

// Every handler of the program runs through here: a UserError or any other exception is shown through
// the prompts and the program keeps running. Handlers hold their busy cursor and their store
// transactions in scoped objects, so that leaving by an exception restores the cursor and rolls back.
// Returns true when the handler ran to its end.
bool guarded(Prompts &prompts, const std::function<void()> &handler);

// A slot that runs one handler of a screen through guarded().
template <typename Screen>
std::function<void()> guardedSlot(Prompts &prompts, Screen *screen, void (Screen::*handler)())
{
    return [&prompts, screen, handler] { guarded(prompts, [screen, handler] { (screen->*handler)(); }); };
}

} // namespace talvane
