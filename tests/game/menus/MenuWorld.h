// A headless run over small menu scenes: the results screen, the level selection, the main menu,
// the vehicle selection, the start-up scene, a loading bar and a stand-in gameplay scene, all in one
// build list, so scene changes happen as in the game. The store lives in memory (or in a data folder
// when one is given) and survives the scene changes of one world.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/SceneFixture.h"

namespace furrow::test {

class MenuWorld {
 public:
  explicit MenuWorld(std::string dataDir = "", int fps = 60);
  ~MenuWorld();

  SceneFixture fx;
  Engine& engine() { return fx.engine(); }
  Prefs& prefs() { return engine().prefs(); }
  // Makes the named scene of the build list the active one (at once, outside a frame).
  void enter(const std::string& scene);
  std::string sceneName() { return fx.scene().name(); }
  // Frames of 1/fps until `seconds` have passed.
  void seconds(float s) { fx.frames(framesFor(s)); }
  int framesFor(float s) const;

  // What the trace recorded: the ad service's calls, and the plays of the sources whose name
  // (object path "#" clip) ends in `clip`.
  std::vector<std::string> adCalls();
  int plays(const std::string& clip);
  std::vector<std::string> urls();
  int errorsWith(const std::string& part);

  // Level buttons of the level-selection scene (in it: "/Levels/Level<n>").
  GameObject& levelButton(int level);

 private:
  void write(const std::string& file, const std::string& text);
  std::filesystem::path dir_;
  int fps_;
};

}  // namespace furrow::test
