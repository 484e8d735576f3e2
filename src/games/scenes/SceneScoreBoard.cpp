/*
 * Writes one line to standard output when the scene is created.
 */
#include "games/scenes/SceneScoreBoard.h"

#include <cstdio>

namespace velkin {

void SceneScoreBoard::onCreate(const norva::Params&)
{
    std::puts("ScoreBoard onCreate.");
}

} // namespace velkin
