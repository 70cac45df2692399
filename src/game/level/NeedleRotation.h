// A gauge needle that creeps round a little every frame. Its end is a one-way state: from then on
// every frame offers the watch-ad second chance, or fails the level through the faded hand-off.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class MainScript;

class NeedleRotation : public Component {
 public:
  // The end of the gauge, as the z component of the needle's world rotation quaternion (sin of half
  // the turned angle for a needle that turns about z only: about 106 degrees).
  static constexpr float kEnd = 0.8f;
  static constexpr float kStepDegrees = 0.02f;  // per frame, whatever the frame time

  Weak<GameObject> needle;
  Weak<GameObject> Fadingbg;
  float angle = 0;
  Weak<MainScript> _mainscript;

  static void describe(Type<NeedleRotation>& t);

  void start() override;
  void update() override;

 private:
  void LevelFail();
};

}  // namespace furrow::game
