/*
 * Stores two callbacks without running them; the framework extension waits until
 * SceneInit::onCreate calls its boot step.
 */
#include "games/DisplayWiring.h"

#include "games/SceneInit.h"
#include "norva/display/Animation.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void wireDisplay()
{
    bootSteps().extendFramework = [] { norva::gfExtendNorvaFramework(); };
    norva::extensionSeams().extendAnimation = [] { norva::Animation::installDispose(); };
}

} // namespace velkin
