// A level of the shipped gameplay scene, its objective panel dismissed, for the tests that play a
// level: its driven vehicle, the crash dialogue, and the autopilot for the parts a test passes over.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "content/automation/UiDriver.h"
#include "content/autopilot/Autopilot.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "game/state/Progress.h"
#include "support/SceneFixture.h"

namespace furrow::test {

class ShippedLevel {
 public:
  explicit ShippedLevel(int level) {
    game::chooseLevel(world.engine(), level);
    world.loadShipped("Gameplay");
    world.frames(2);
    main().OkButton();
    world.frames(1);
  }
  // NOLINTNEXTLINE(bugprone-exception-escape): a member named main, not the program's entry.
  game::MainScript& main() { return world.component<game::MainScript>("Main Camera"); }
  // The vehicle the level drives: the first active one tagged "Player" with a controller.
  GameObject& vehicle() {
    for (GameObject* o : world.scene().findAllWithTag("Player"))
      if (o->getComponent<VehicleController>()) return *o;
    throw LookupFailed("no active vehicle tagged 'Player'");
  }
  VehicleController& controller() { return *vehicle().getComponent<VehicleController>(); }
  // The vehicle's up axis from the vertical, in degrees.
  float tilt() { return std::acos(std::clamp(vehicle().transform().up().y, -1.0f, 1.0f)) * kRadToDeg; }
  void drive(float throttle, float steer, float brake = 0) {
    world.engine().input().setVehicle(InputSource::Script, VehicleInput{throttle, brake, steer});
  }
  bool dialogueShown() { return main().watchaddialogue && main().watchaddialogue->activeInHierarchy(); }
  bool failed() { return world.engine().prefs().getInt(game::keys::TimesUp) == 2; }
  // Frames until `done` holds, for at most `seconds` of frames; whether it came to hold.
  bool until(const std::function<bool()>& done, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      world.frames(1);
    }
    return done();
  }
  // Presses "Watch and carry on" as a finger does; false if it could not be pressed.
  bool watchTheAd() {
    content::UiDriver ui(world.engine());
    bool exists = false;
    bool clicked = ui.click(ui.find("WatchAdButton", exists));
    world.frames(1);
    return clicked;
  }
  // Lets the autopilot play until `done` holds, for at most `seconds` of game time.
  bool autopilotUntil(const std::function<bool()>& done, float seconds) {
    content::Autopilot pilot(world.engine());
    pilot.playCurrent(-1);
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      pilot.beforeFrame();
      world.engine().frame(world.engine().headlessFrameTime());
    }
    return done();
  }

  SceneFixture world;
};

}  // namespace furrow::test
