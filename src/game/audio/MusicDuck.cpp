/*
 * Sets the music's volume each frame from the hardest-working engine in the scene. The effort
 * becomes a wanted share of the level, the current share glides towards it, and the volume is
 * written as level times share.
 */
#include "game/audio/MusicDuck.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/scene.h"
#include "game/audio/AudioScript.h"
#include "game/audio/VehicleSounds.h"

namespace furrow::game {

void MusicDuck::describe(Type<MusicDuck>& t) {
  t.field("depth", &MusicDuck::depth).field("from", &MusicDuck::from).field("seconds", &MusicDuck::seconds);
}

void MusicDuck::update() {
  auto* audio = getComponent<AudioScript>();
  AudioSource* music = audio ? audio->bgMusicAudioSource : nullptr;
  if (!music) return;
  // Read once, before the first write below; reading it again would take a lowered volume for the
  // full level and sink the music further each frame.
  if (level_ < 0) level_ = music->volume;
  float effort = 0;
  scene().eachComponent<EngineSound>([&](EngineSound& e) { effort = std::max(effort, e.effort()); });
  // With the defaults, effort 0.65 is halfway from 0.3 to 1, so the share wanted is 1 - 0.55 * 0.5
  // = 0.725.
  const float want =
      1 - std::clamp(depth, 0.0f, 1.0f) * std::clamp((effort - from) / std::max(1 - from, 0.01f), 0.0f, 1.0f);
  // Real time: a pause does not hold the music down.
  const float dt = engine().time().unscaledDeltaTime;
  share_ += (want - share_) * (1 - std::exp(-dt / std::max(seconds, 0.01f)));
  music->volume = level_ * share_;
}

}  // namespace furrow::game
