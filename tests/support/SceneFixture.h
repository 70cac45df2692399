// A small headless world for tests: an engine with physics, the program's types registered (the
// engine's own, or the whole game's, whose run state is the engine's own), a scene made from JSON
// text, and stepping by frames or seconds.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace furrow::test {

// Thrown by a fixture lookup that finds nothing: the test fails with the message (GoogleTest
// reports the exception) and the next test runs, instead of the whole program stopping.
struct LookupFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a fixture's world is made of, defined once per test program (support/engine for the
// engine's, support/content for the game's): the component types, called before the engine is made,
// and the assets, called after.
void prepareTypes();
void prepareAssets(Engine& engine);

class SceneFixture {
 public:
  // `dataDir` empty keeps the progress store in memory.
  explicit SceneFixture(std::string dataDir = "", int fps = 60);
  ~SceneFixture();

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  // Loads a scene from scene-file text as the active scene; fails the test on a load error.
  void load(std::string_view json, std::string_view name = "Fixture");
  // Loads a scene of the shipped build list by name (the game's test programs only).
  void loadShipped(std::string_view name);
  void frames(int n) { engine_->runFrames(n); }
  void seconds(float s) { engine_->runSeconds(s); }
  // Finds an object by name or path, active or not; fails the test (LookupFailed) if there is none.
  GameObject& object(std::string_view nameOrPath);
  template <class T>
  T& component(std::string_view nameOrPath) {
    T* c = object(nameOrPath).getComponent<T>();
    if (!c) throw LookupFailed("no such component on '" + std::string(nameOrPath) + "'");
    return *c;
  }
  bool logged(std::string_view text) const { return engine_->log().contains(text); }
  // How many log lines so far contain `part`.
  int linesWith(std::string_view part) const {
    int n = 0;
    for (auto& [level, line] : engine_->log().recent()) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace furrow::test
