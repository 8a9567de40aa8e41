#pragma once

#include <functional>

namespace talvane {

class Prompts;

// Every handler of the program runs through here: a UserError or any other exception is shown through
// the prompts and the program keeps running. Handlers hold their busy cursor and their store
// transactions in scoped objects, so that leaving by an exception restores the cursor and rolls back.
// Returns true when the handler ran to its end.
bool guarded(Prompts &prompts, const std::function<void()> &handler);

} // namespace talvane
