/*
 * Writes normal speed unconditionally, whatever time scale was set before.
 */
#include "game/state/GameTime.h"

#include "engine/host.h"

namespace furrow::game {

void ensureTimeRuns(Host& engine) { engine.time().timeScale = 1; }

}  // namespace furrow::game
