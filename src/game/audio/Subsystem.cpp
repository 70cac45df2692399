#include "engine/registry.h"
#include "game/Game.h"
#include "game/audio/AudioScript.h"

namespace furrow::game::audio {

void registerTypes() { registry().add<AudioScript>("AudioScript"); }

// The audio service keeps no class-wide values.
void restoreRunState() {}

}  // namespace furrow::game::audio
