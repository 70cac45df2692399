// The light sibling of SkidSound: it measures the wheel's sideways slip every frame and exposes it,
// and draws nothing.
#pragma once

#include "engine/registry.h"
#include "game/effects/WheelProbe.h"

namespace furrow::game {

class SkidSoundOwn : public WheelProbe {
 public:
  float currentfrictionValue = 0;  // absolute sideways slip of the last frame
  float skidAt = 0.0001f;
  float skidding = 0;

  static void describe(Type<SkidSoundOwn>& t);

  void awake() override;
  void update() override;

 private:
  void skidStep();
};

}  // namespace furrow::game
