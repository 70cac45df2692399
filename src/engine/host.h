// What a scene and its components need of the engine, and all they see of it: the systems, the
// time, the player's settings and the game's run state, scene changes, web pages and captures. A
// component reaches it as engine(). The engine implements it; delayed calls, routines and the
// lifecycle (awake, enable, disable, activation) are driven through it only by objects, components
// and scenes themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace furrow {

class Ads;
class Assets;
class AudioSystem;
class Component;
class DataFolder;
class GameObject;
class Input;
class Log;
class PhysicsSystem;
class Prefs;
class RunStateBase;
class Scene;
class SceneBuild;
struct Settings;
class TextTable;
class Tweens;
class UiSystem;
struct MethodInfo;

struct Time {
  static constexpr float kFixedStep = 0.02f;
  static constexpr int64_t kFixedStepNs = 20'000'000;
  static constexpr int kMaxStepsPerFrame = 12;  // 0.24 s; a longer frame drops the rest

  float timeScale = 1;  // global: survives scene changes
  float deltaTime = 0;  // scaled; the fixed step inside fixed updates
  float unscaledDeltaTime = 0;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  long frameCount = 0;
  bool inFixedStep = false;
  int64_t accumulatorNs = 0;
  float fixedDeltaTime() const { return kFixedStep; }
};

// An asynchronous scene load: progress runs 0 to 0.9 while the scene is built over later frames and
// holds at exactly 0.9 while activation is not allowed; the switch happens at the end of the frame
// in which it is allowed.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  // The scene is built: it waits only for its activation to be allowed (progress 0.9).
  bool loaded() const { return loaded_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool loaded_ = false;
  bool done_ = false;
  int index_ = -1;
  std::unique_ptr<SceneBuild> build_;
};

struct EngineConfig {
  std::string scenesDir;  // holds "build" and the scene files
  std::string fontFile;   // the TrueType font the texts are drawn with; empty draws them as boxes
  std::string dataDir;    // progress, settings, captures; empty keeps progress in memory
  bool headless = true;
  int fps = 60;
  // The languages the system (or the browser) asks for, most wanted first, as locale names
  // ("pl_PL.UTF-8", "uk-UA"): the game is shown in the first the text table has, until the player
  // picks one in the settings.
  std::vector<std::string> languages;
};

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  virtual const EngineConfig& config() const = 0;
  virtual Log& log() = 0;
  virtual Prefs& prefs() = 0;
  // Where progress, settings, captures, ads.json and links.json live (closed when dataDir is empty).
  virtual DataFolder& dataFolder() = 0;
  virtual Input& input() = 0;
  virtual const Input& input() const = 0;
  virtual Time& time() = 0;
  virtual const Time& time() const = 0;
  virtual Tweens& tweens() = 0;
  virtual UiSystem& ui() = 0;
  virtual AudioSystem& audio() = 0;
  virtual Assets& assets() = 0;
  virtual TextTable& texts() = 0;
  virtual const TextTable& texts() const = 0;
  virtual PhysicsSystem* physics() const = 0;
  // The ad networks, once the game has registered them (null before): the engine holds them for
  // the game and the platform, which shows their banner and full-screen placeholders.
  virtual Ads* ads() const = 0;
  virtual void setAds(std::unique_ptr<Ads> ads) = 0;
  // The player's settings in use: the steering mode, tilt steering and graphics quality that the
  // game's buttons change (the volumes in use are the audio system's). The windowed game starts
  // them from the settings file and saves them when they change; a headless run keeps the defaults.
  virtual Settings& settings() = 0;
  virtual const Settings& settings() const = 0;
  // Shows the game in another language from now on (English for one the text table lacks), the
  // active scene's texts too.
  virtual void setLanguage(std::string_view code) = 0;
  // Shows the game in the language the settings pick, else in the system's first that the text
  // table has, else in English; and the texts at the settings' text size.
  virtual void applyTextSettings() = 0;

  // The game's state for this run (engine/run_state.h), once the game has set one. It goes after
  // the last scene's hooks have run.
  virtual RunStateBase* runState() const = 0;
  virtual void setRunState(std::unique_ptr<RunStateBase> state) = 0;

  // The active scene (an empty one before the first load).
  virtual Scene& scene() = 0;
  // Requests a scene change at the end of this frame; the last request of a frame wins. An unknown
  // name or position logs an error and leaves the current scene running.
  virtual void loadScene(std::string_view name) = 0;
  virtual void loadScene(int buildIndex) = 0;
  // Starts building a scene over the next frames. The load stays readable at least as long as the
  // scene that asked for it runs.
  virtual AsyncLoad* loadSceneAsync(std::string_view name) = 0;

  // Opens a web address through the platform; headless runs only trace it.
  virtual void openUrl(const std::string& url) = 0;
  // Whether the settings' fullscreen can change anything here: a desktop window can, a headless
  // run and a browser's page cannot.
  virtual bool canSwitchFullscreen() const = 0;
  // Asks for a capture of this frame's picture after rendering, written as `fileName` in the data
  // folder: a plain name ending in ".png".
  virtual void requestCapture(const std::string& fileName, int superSize) = 0;
  // A capture asked for and not yet written (it waits for the next frame's picture).
  virtual bool capturePending() const = 0;

  // Emits a trace event if a trace is open.
  virtual void traceEvent(nlohmann::json ev) = 0;
  virtual bool tracing() const = 0;

 protected:
  virtual ~Host() = default;

 private:
  // Delayed calls and routines (components use the helpers on Component), and the lifecycle.
  friend class Component;
  friend class GameObject;
  friend class Scene;
  virtual void schedule(Component& c, const MethodInfo& m, float delay) = 0;
  virtual void cancelCalls(Component& c) = 0;
  virtual bool hasCall(const Component& c, std::string_view method) const = 0;
  virtual void startRoutine(Component& c, Routine r) = 0;
  virtual void stopRoutines(Component& c) = 0;
  // A component or object goes away: what refers to it is dropped.
  virtual void forget(Component& c) = 0;
  virtual void wake(Component& c) = 0;         // awake once, then enable if enabled
  virtual void sendDisable(Component& c) = 0;  // disable if enabled
  virtual void notifyActivation(const std::vector<GameObject*>& changed) = 0;
};

}  // namespace furrow
