// On the camera of the gameplay scene, beside the audio service: the music gives way to the engine.
// While the engine of the vehicle being driven works hard (high revs, more so under the load of
// field work) the music sinks by up to `depth` of its level, and comes back as the engine eases,
// so the engine is heard over it.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class MusicDuck : public Component {
 public:
  float depth = 0.55f;   // of the music's level taken away while the engine works flat out
  float from = 0.3f;     // the engine's effort at which the music starts to give way
  float seconds = 0.6f;  // how quickly the music follows the engine
  static void describe(Type<MusicDuck>& t);

  // The share of the music's level it plays at now, 1 - depth .. 1.
  float share() const { return share_; }

  void update() override;

 private:
  float share_ = 1;
  float level_ = -1;  // the music's own level, as the level set it; read on the first frame
};

}  // namespace furrow::game
