// The engine: owns the active scene and every system, and runs frames.
//
// One frame, in this order:
//   1. Input: this frame's pointer events go to the UI.
//   2. Fixed steps: scaled time is accumulated; each whole 0.02 s runs one step (fixed update of
//      every component, the physics step, then its trigger and collision events). Time scale 0 runs
//      none; at most 12 steps (0.24 s) run in one frame and the rest is dropped.
//   3. Update of every component.
//   4. Due delayed calls, then due routines, then tweens (all on scaled time).
//   5. Late update of every component.
//   6. Render (windowed only), then the screen captures requested this frame, then the sound
//      mixer advances by the unscaled frame time.
//   7. End of frame: pending destroys, then a requested scene change, then one durable write of the
//      progress stored during the frame (if any was).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace furrow {

// The systems are held by pointer so that this header names them only: a file includes the header
// of each system it uses (engine/ui.h, engine/tween.h, ...), and changing one rebuilds its users
// alone.
class Ads;
class Assets;
class AudioSystem;
class DataFolder;
class Input;
class PhysicsSystem;
class Platform;
class Prefs;
class RenderSystem;
class RunStateBase;
class SceneBuild;
struct Settings;
class TextTable;
class Trace;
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

// One scene of the build list: its file and the names it answers to.
struct BuildEntry {
  std::string file;
  std::vector<std::string> names;  // the first is the scene's own name
};

class BuildList {
 public:
  // Reads "scenes/build": one scene a line, "file name [alias ...]"; '#' starts a comment.
  bool load(const std::string& path, std::string& error);
  void add(BuildEntry e) { entries_.push_back(std::move(e)); }
  int indexOf(std::string_view name) const;  // -1 if unknown
  const std::vector<BuildEntry>& entries() const { return entries_; }
  const std::string& dir() const { return dir_; }
  void setDir(std::string d) { dir_ = std::move(d); }

 private:
  std::vector<BuildEntry> entries_;
  std::string dir_;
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

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Log& log() { return log_; }
  Trace& trace() { return *trace_; }
  Prefs& prefs() { return *prefs_; }
  // Where progress, settings, captures, ads.json and links.json live (closed when dataDir is empty).
  DataFolder& dataFolder() { return *folder_; }
  const DataFolder& dataFolder() const { return *folder_; }
  Input& input() { return *input_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Tweens& tweens() { return *tweens_; }
  UiSystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  Assets& assets() { return *assets_; }
  Ads& ads() { return *ads_; }
  TextTable& texts() { return *texts_; }
  const TextTable& texts() const { return *texts_; }
  // Shows the game in another language from now on (English for one the text table lacks), the
  // active scene's texts too.
  void setLanguage(std::string_view code);
  // Shows the game in the language the settings pick, else in the system's first that the text
  // table has, else in English; and the texts at the settings' text size.
  void applyTextSettings();
  BuildList& buildList() { return buildList_; }
  // The player's settings in use: the steering mode, tilt steering and graphics quality that the
  // game's buttons change (the volumes in use are the audio system's). The windowed game starts
  // them from the settings file and saves them when they change; a headless run keeps the defaults.
  Settings& settings() { return *settings_; }
  const Settings& settings() const { return *settings_; }

  // The game's state for this run (engine/run_state.h), once the game has set one. It goes after
  // the last scene's hooks have run.
  RunStateBase* runState() const { return runState_.get(); }
  void setRunState(std::unique_ptr<RunStateBase> state);

  void setPhysics(std::unique_ptr<PhysicsSystem> p);
  PhysicsSystem* physics() const { return physics_.get(); }
  void setRenderer(RenderSystem* r) { renderer_ = r; }
  RenderSystem* renderer() const { return renderer_; }
  void setPlatform(Platform* p) { platform_ = p; }
  Platform* platform() const { return platform_; }

  // The active scene (an empty one before the first load).
  Scene& scene() { return *scene_; }

  // Requests a scene change at the end of this frame; the last request of a frame wins. An unknown
  // name or position logs an error and leaves the current scene running.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Loads at once (outside a frame): used at start-up and by tests. False if the scene could not be
  // loaded (the reason is logged); the current scene then stays.
  bool loadSceneNow(std::string_view name);
  // Makes a scene from a scene file's text (tests and fixtures); it becomes active at once.
  bool loadSceneFromText(std::string_view json, std::string_view name, std::string& error);
  // Starts building a scene over the next frames. The load stays readable at least as long as the
  // scene that asked for it runs.
  AsyncLoad* loadSceneAsync(std::string_view name);
  bool sceneChangePending() const { return pendingIndex_ >= 0 || async_ != nullptr; }
  // How many requested scene changes failed (the reason of each is logged). A run that plays by
  // itself ends on one rather than wait in the old scene for ever.
  int failedSceneLoads() const { return failedSceneLoads_; }

  // Runs one frame of `unscaledSeconds`.
  void frame(float unscaledSeconds);
  // Runs frames of the configured headless rate.
  void runFrames(int n);
  void runSeconds(float seconds);
  float headlessFrameTime() const { return 1.0f / static_cast<float>(config_.fps); }

  // The platform says the game went to the background (true) or came back (false): every active
  // component of the scene hears it (onAppPause), outside a frame.
  void appPaused(bool paused);

  // Opens a web address through the platform; headless runs only trace it.
  void openUrl(const std::string& url);
  // Asks for a capture of this frame's picture after rendering, written as `fileName` in the data
  // folder: a plain name ending in ".png".
  void requestCapture(const std::string& fileName, int superSize);
  // A capture asked for and not yet written (it waits for the next frame's picture).
  bool capturePending() const { return !captures_.empty(); }

  // Delayed calls and routines (components use the helpers on Component).
  void schedule(Component& c, const MethodInfo& m, float delay);
  void cancelCalls(Component& c);
  bool hasCall(const Component& c, std::string_view method) const;
  void startRoutine(Component& c, Routine r);
  void stopRoutines(Component& c);
  size_t pendingRoutines() const { return routines_.size(); }
  size_t pendingCalls() const { return calls_.size(); }

  // Called when a component or object goes away, to drop what refers to it.
  void forget(Component& c);

  // Lifecycle plumbing used by objects and components.
  void wake(Component& c);         // awake once, then enable if enabled
  void sendDisable(Component& c);  // disable if enabled
  void notifyActivation(const std::vector<GameObject*>& changed);

  // Emits a trace event if a trace is open.
  void traceEvent(nlohmann::json ev);
  bool tracing() const;

 private:
  void failSceneLoad(const std::string& message);
  struct Call {
    Weak<Component> component;
    const MethodInfo* method;
    double due;
    uint64_t order;
  };
  struct PendingRoutine {
    Component* component;
    Routine::Handle handle;
  };
  void runStarts();
  void runFixedSteps();
  void runCalls();
  void runRoutines();
  void resumeRoutine(size_t index);
  void endFrame();
  void switchTo(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> buildScene(int index, std::string& error);
  void dropSceneWork(Scene& scene);

  EngineConfig config_;
  std::unique_ptr<RunStateBase> runState_;  // declared early: destroyed after the scene
  std::unique_ptr<Settings> settings_;
  Log log_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Input> input_;
  Time time_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Ads> ads_;  // the ad networks; its constructor only stores the engine
  std::unique_ptr<TextTable> texts_;
  BuildList buildList_;
  std::unique_ptr<PhysicsSystem> physics_;
  RenderSystem* renderer_ = nullptr;
  Platform* platform_ = nullptr;
  std::unique_ptr<Scene> scene_;
  int pendingIndex_ = -1;
  int failedSceneLoads_ = 0;
  std::unique_ptr<AsyncLoad> async_;
  // Loads that ended without a switch (failed, or replaced by a newer one): whoever asked for them
  // may still read them while the current scene runs, so they go with it.
  std::vector<std::unique_ptr<AsyncLoad>> spentLoads_;
  std::vector<std::pair<std::string, int>> captures_;
  std::vector<Call> calls_;
  uint64_t callOrder_ = 0;
  std::vector<PendingRoutine> routines_;
  Routine::Handle running_ = nullptr;  // the routine being resumed, if any
  bool runningCancelled_ = false;
  std::vector<Weak<Component>> pendingStart_;
};

}  // namespace furrow
