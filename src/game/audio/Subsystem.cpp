/*
 * Registers the audio components by name in a single call, whichever header declares them. A
 * component type added to this group needs its own line here, or this call leaves it out of the
 * registry.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/audio/AudioScript.h"
#include "game/audio/MusicDuck.h"
#include "game/audio/VehicleSounds.h"
#include "game/audio/VolumeSlider.h"
#include "game/audio/WorldSounds.h"

namespace furrow::game::audio {

void registerTypes() {
  registry().add<AudioScript>("AudioScript");
  registry().add<EngineSound>("EngineSound");
  registry().add<WorkSound>("WorkSound");
  registry().add<StepSound>("StepSound");
  registry().add<CallSound>("CallSound");
  registry().add<VolumeSlider>("VolumeSlider");
  registry().add<MusicDuck>("MusicDuck");
}

// The audio service and the sounds keep no class-wide values.

}  // namespace furrow::game::audio
