// Helpers for the objective tests: a vehicle held at an exact speed, a stand-in for the physics
// step's stay events, contacts made from fixture objects, and a results scene to hand off to.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "support/SceneFixture.h"

namespace furrow::test {

// A vehicle whose speedometer reads exactly `kmh`; it drives no wheels.
class FixedSpeedVehicle : public VehicleController {
 public:
  float kmh = 0;
  float currentSpeed() const override { return kmh; }
  void fixedUpdate() override {}
};

// Delivers a stay event to `target` for `other` in every physics step while `on` is set, as the
// physics step does while `other` overlaps the target's trigger.
class StayFeeder : public Component {
 public:
  Component* target = nullptr;
  Collider* other = nullptr;
  bool on = false;
  int steps = 0;  // stay events delivered
  void fixedUpdate() override {
    if (!on || !target || !other) return;
    target->onTriggerStay(*other);
    ++steps;
  }
};

inline Collider& colliderOf(SceneFixture& fx, std::string_view object) { return fx.component<Collider>(object); }

inline Collision contactWith(SceneFixture& fx, std::string_view object) {
  Collision c;
  c.gameObject = &fx.object(object);
  c.collider = c.gameObject->getComponent<Collider>();
  c.rigidbody = c.collider ? c.collider->attachedRigidbody() : nullptr;
  return c;
}

// Lists an empty "GameOver" scene in the build list, so that a hand-off's scene change can be seen.
inline void provideGameOver(SceneFixture& fx) {
  // One file per process: tests run side by side, and a file being rewritten reads as empty.
  const std::string dir = ::testing::TempDir();
  const std::string file = "objectives_gameover_" + std::to_string(::getpid()) + ".json";
  std::ofstream(dir + "/" + file) << R"({ "objects": [] })";
  fx.engine().buildList().setDir(dir);
  fx.engine().buildList().add(BuildEntry{file, {"GameOver"}});
}

// The error lines logged so far that contain `part`.
inline int errorsWith(SceneFixture& fx, std::string_view part) {
  int n = 0;
  for (auto& [level, line] : fx.engine().log().recent())
    n += level == LogLevel::Error && line.find(part) != std::string::npos;
  return n;
}

inline bool inGameOver(SceneFixture& fx) { return fx.scene().name() == "GameOver"; }
inline int pref(SceneFixture& fx, const char* key) { return fx.engine().prefs().getInt(key); }

// Runs frames until `done` holds, at most `limit`; returns the frames run, or -1 if it never held.
inline int framesUntil(SceneFixture& fx, const std::function<bool()>& done, int limit) {
  for (int n = 1; n <= limit; ++n) {
    fx.frames(1);
    if (done()) return n;
  }
  return -1;
}

// Frames of 1/60 s until a delay of `seconds` has passed: a delay of 0 is due in the next frame.
inline int framesFor(float seconds) {
  int n = static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
  return n < 1 ? 1 : n;
}

}  // namespace furrow::test
