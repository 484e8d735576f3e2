// Each benchmark program is its own composition root: the game's services are declared before
// main, as the game's entry declares them, so no service is ever asked for undeclared.
#include "games/services.h"

namespace {

[[maybe_unused]] const bool g_declared = (velkin::declareGameServices(), true);

} // namespace
