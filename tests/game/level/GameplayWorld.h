// A small gameplay scene inside a build list of stand-in scenes ("MainMenu", "LevelSelection",
// "Gameplay" also known as "GamePlay", "GameOver", in that order), written to a temporary folder, so
// that scene requests by name and by build position resolve as they do in the game.
//
// The gameplay scene has "Main Camera" with the audio service and `MainScript`, an "Ads" object with
// an `AdManager`, a HUD with every panel and button the controller uses, the overlay tagged
// "FadingBg", 19 inactive vehicles tagged "Player" under "/Vehicles", ten objectives under
// "/Objectives" (the 3rd and 7th left active by the scene) and ten start poses under "/Starts".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "game/level/MainScript.h"
#include "support/SceneFixture.h"

namespace furrow::test {

class GameplayWorld {
 public:
  // `extraObjects` is a JSON array of further root objects for the gameplay scene.
  explicit GameplayWorld(const std::string& extraObjects = "[]");
  ~GameplayWorld();

  SceneFixture fx;

  // Sets the level number and loads "Gameplay" (its objects wake; nothing has started yet).
  void enter(int level);
  // enter(), then one frame: the level has started.
  void play(int level);

  Engine& engine() { return fx.engine(); }
  const std::string& sceneName() { return engine().scene().name(); }
  // NOLINTNEXTLINE(bugprone-exception-escape): a member named main, not the program's entry.
  game::MainScript& main() { return fx.component<game::MainScript>("/Main Camera"); }
  GameObject& object(const std::string& path) { return fx.object(path); }
  Button& button(const std::string& path) { return fx.component<Button>(path); }
  Image& image(const std::string& path) { return fx.component<Image>(path); }

  // The "call" of every {"ev":"ad"} event so far, and the "op" of every {"ev":"adnet"} one.
  std::vector<std::string> adCalls();
  std::vector<std::string> adnetOps();
  // How often a source of "Main Camera" with this clip was started.
  int plays(const std::string& clip);
  void clearTrace() { fx.engine().trace().clear(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace furrow::test
