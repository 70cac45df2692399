/*
 * Overwrites whatever time scale was set, so repeated calls change nothing.
 */
#include "game/state/GameTime.h"

#include "engine/engine.h"

namespace furrow::game {

void ensureTimeRuns(Engine& engine) { engine.time().timeScale = 1; }

}  // namespace furrow::game
