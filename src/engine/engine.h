// The engine: owns the active scene and every system, and runs frames.
//
// One frame, in this order:
//   1. Input: the keys held become actions (and the keys' share of the vehicle input); this
//      frame's pointer events go to the UI, then its actions (shortcuts and menu moves), then the
//      screen controls give theirs.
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

#include "engine/host.h"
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

class Engine final : public Host {
 public:
  explicit Engine(EngineConfig config);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const override { return config_; }
  Log& log() override { return log_; }
  Trace& trace() { return *trace_; }
  Prefs& prefs() override { return *prefs_; }
  DataFolder& dataFolder() override { return *folder_; }
  const DataFolder& dataFolder() const { return *folder_; }
  Input& input() override { return *input_; }
  const Input& input() const override { return *input_; }
  Time& time() override { return time_; }
  const Time& time() const override { return time_; }
  Tweens& tweens() override { return *tweens_; }
  UiSystem& ui() override { return *ui_; }
  AudioSystem& audio() override { return *audio_; }
  Assets& assets() override { return *assets_; }
  Ads* ads() const override { return ads_.get(); }
  void setAds(std::unique_ptr<Ads> ads) override;
  TextTable& texts() override { return *texts_; }
  const TextTable& texts() const override { return *texts_; }
  void setLanguage(std::string_view code) override;
  void applyTextSettings() override;
  BuildList& buildList() { return buildList_; }
  Settings& settings() override { return *settings_; }
  const Settings& settings() const override { return *settings_; }

  RunStateBase* runState() const override { return runState_.get(); }
  void setRunState(std::unique_ptr<RunStateBase> state) override;

  void setPhysics(std::unique_ptr<PhysicsSystem> p);
  PhysicsSystem* physics() const override { return physics_.get(); }
  void setRenderer(RenderSystem* r) { renderer_ = r; }
  RenderSystem* renderer() const { return renderer_; }
  void setPlatform(Platform* p) { platform_ = p; }
  Platform* platform() const { return platform_; }

  Scene& scene() override { return *scene_; }
  void loadScene(std::string_view name) override;
  void loadScene(int buildIndex) override;
  // Loads at once (outside a frame): used at start-up and by tests. False if the scene could not be
  // loaded (the reason is logged); the current scene then stays.
  bool loadSceneNow(std::string_view name);
  // Makes a scene from a scene file's text (tests and fixtures); it becomes active at once.
  bool loadSceneFromText(std::string_view json, std::string_view name, std::string& error);
  AsyncLoad* loadSceneAsync(std::string_view name) override;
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

  void openUrl(const std::string& url) override;
  bool canSwitchFullscreen() const override;
  void requestCapture(const std::string& fileName, int superSize) override;
  bool capturePending() const override { return !captures_.empty(); }

  // Delayed calls and routines waiting (the soak counts them).
  size_t pendingRoutines() const { return routines_.size(); }
  size_t pendingCalls() const { return calls_.size(); }

  void traceEvent(nlohmann::json ev) override;
  bool tracing() const override;

 private:
  // The player's keys, steering sensitivity and held buttons, from the settings in use.
  void followInputSettings();
  void schedule(Component& c, const MethodInfo& m, float delay) override;
  void cancelCalls(Component& c) override;
  bool hasCall(const Component& c, std::string_view method) const override;
  void startRoutine(Component& c, Routine r) override;
  void stopRoutines(Component& c) override;
  void forget(Component& c) override;
  void wake(Component& c) override;
  void sendDisable(Component& c) override;
  void notifyActivation(const std::vector<GameObject*>& changed) override;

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
  // Declared early, so destroyed after the scene: the game's own, which its last hooks may use.
  std::unique_ptr<RunStateBase> runState_;
  std::unique_ptr<Ads> ads_;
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
