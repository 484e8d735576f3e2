#include "games/DisplayWiring.h"

#include "games/SceneInit.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void wireDisplay()
{
    bootSteps().extendFramework = [] { norva::gfExtendNorvaFramework(); };
}

} // namespace velkin
