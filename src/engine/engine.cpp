/*
 * Drives one active scene through frames and owns the work that components leave for later:
 * starts, delayed calls, routines and scene changes. Hooks called during a frame put such work on
 * lists, and fixed points of the frame take it off again, checking for components that went away
 * in between. A change asked for through loadScene or loadSceneAsync waits for endFrame, when no
 * pass over the components is running, and then goes through switchTo, as the immediate loads do.
 * Delayed calls and timed waits follow scaled time, while a routine waiting for the next frame
 * counts frames.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ads.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/check.h"
#include "engine/data_folder.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/registry.h"
#include "engine/run_state.h"
#include "engine/scene_loader.h"
#include "engine/settings.h"
#include "engine/systems.h"
#include "engine/texts.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace furrow {

namespace {
// Due times compare with a little slack, so that a wait of 1.7 s at 60 frames a second ends in
// frame 102 however the sum of frame times rounds.
constexpr double kDueSlack = 1e-6;

// The shipped scenes are a few hundred KiB; a scene file beyond this is not one.
constexpr size_t kMaxSceneBytes = size_t{16} << 20;
// The message in BuildList::load spells this limit out as 64 KiB, so the two change together.
constexpr size_t kMaxBuildListBytes = size_t{64} * 1024;

// Missing and TooLarge come back from readDataFile without an error text, so they are worded here;
// other failures bring their own. The messages carry no "SCENE:" prefix, which callers add. On
// failure `out` is left as it was, even though an oversized read holds a truncated text.
bool readFile(const std::string& path, std::string& out, std::string& error) {
  FileRead read = readDataFile(path, kMaxSceneBytes);
  if (read.ok()) {
    out = std::move(read.text);
    return true;
  }
  if (read.status == ReadStatus::Missing)
    error = "cannot open '" + path + "': no such file";
  else if (read.status == ReadStatus::TooLarge)
    error = "'" + path + "' is over " + std::to_string(kMaxSceneBytes >> 20) + " MiB, too large for a scene file";
  else
    error = read.error;
  return false;
}

// A build list names files in its own folder only.
bool plainFileName(const std::string& name) {
  // The name is later joined to the list's folder with a '/', so a separator or a bare ".." would
  // lead out of it. Dots inside a name, as in "a..b", are harmless without a separator and pass.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}
}  // namespace

// The wait becomes an absolute point on the scaled clock: at time 10.0 a wait of 1.7 is due at
// 11.7, and it does not come nearer while the time scale is 0. startRoutine sets the promise's
// engine before the first resume, because the clock is read through it here.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.nextFrame = false;
  p.wakeAt = (p.engine ? p.engine->time().time : 0.0) + seconds;
}

// ---- Build list ---------------------------------------------------------------------------------

bool BuildList::load(const std::string& path, std::string& error) {
  FileRead read = readDataFile(path, kMaxBuildListBytes);
  if (!read.ok()) {
    error = read.status == ReadStatus::Missing    ? "cannot open the build list '" + path + "': no such file"
            : read.status == ReadStatus::TooLarge ? "the build list '" + path + "' is over 64 KiB"
                                                  : "the build list: " + read.error;
    return false;
  }
  // An unreadable file has returned above with the earlier entries intact. From here on the old
  // list is gone, and a bad line empties the new one too, so a half-read list is not left in use.
  entries_.clear();
  std::istringstream in(read.text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // "farm.json Farm Home # first" gives the file farm.json with the names Farm and Home. A blank
    // line or one with just a comment yields no file word and is skipped, but still counts in
    // lineNo.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    BuildEntry e;
    words >> e.file;
    if (e.file.empty()) continue;
    for (std::string n; words >> n;) e.names.push_back(n);
    if (e.names.empty()) {
      error = path + ":" + std::to_string(lineNo) + ": expected 'file name [alias ...]'";
      entries_.clear();
      return false;
    }
    if (!plainFileName(e.file)) {
      error = path + ":" + std::to_string(lineNo) + ": '" + printable(e.file, 100) +
              "' is not a file of the scenes folder (a plain name, without '/' or '..')";
      entries_.clear();
      return false;
    }
    entries_.push_back(std::move(e));
  }
  // "scenes/build" gives "scenes", and a bare "build" gives ".", so that dir_ + "/" + file works
  // for both. The folder is set on success alone.
  auto slash = path.rfind('/');
  dir_ = slash == std::string::npos ? "." : path.substr(0, slash);
  return true;
}

// The match is exact, including case. If two entries share a name, the earlier line of the list
// wins.
int BuildList::indexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    for (auto& n : entries_[i].names)
      if (n == name) return static_cast<int>(i);
  return -1;
}

// ---- Engine -------------------------------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      settings_(std::make_unique<Settings>()),
      trace_(std::make_unique<Trace>()),
      folder_(std::make_unique<DataFolder>()),
      prefs_(std::make_unique<Prefs>(log_)),
      input_(std::make_unique<Input>()),
      tweens_(std::make_unique<Tweens>()),
      ui_(std::make_unique<UiSystem>()),
      audio_(std::make_unique<AudioSystem>()),
      assets_(std::make_unique<Assets>()),
      texts_(std::make_unique<TextTable>(log_)) {
  // A placeholder scene keeps scene_ non-null before the first load: switchTo, setLanguage and the
  // failure messages dereference it unchecked. Index -1 marks a scene that is not from the build
  // list.
  scene_ = std::make_unique<Scene>(*this, "(none)", -1);
  scene_->activate();
  log_.addListener([this](LogLevel level, const std::string& text) {
    if (trace_->active()) traceEvent({{"ev", "log"}, {"level", std::string(levelName(level))}, {"text", text}});
  });
  prefs_->setListener([this](const std::string& key, int value) {
    if (trace_->active()) traceEvent({{"ev", "pref"}, {"key", key}, {"value", value}});
  });
  // The sink captures this engine, so the destructor clears it under the same key.
  setAssertSink(this, [this](const std::string& message) { log_.error(message); });
  if (!config_.dataDir.empty()) {
    folder_->open(config_.dataDir);
    if (folder_->heldByAnotherGame())
      log_.warning("DATA: " + folder_->problem() +
                   (config_.headless ? "; a headless run does not play without saving, so it ends"
                                     : "; this game plays on without saving"));
    else if (!folder_->problem().empty())
      log_.warning("DATA: " + folder_->problem() + "; progress and settings are kept in memory for this run only");
    if (!folder_->note().empty()) log_.warning("DATA: " + folder_->note());
    // Prefs are opened after the folder they work on. folder_ is also declared before prefs_, so
    // it is destroyed after them.
    prefs_->open(*folder_);
  }
  if (!config_.scenesDir.empty()) {
    std::string error;
    if (!buildList_.load(config_.scenesDir + "/build", error)) log_.error("SCENE: " + error);
    texts_->load(config_.scenesDir);
  }
  texts_->setLanguage(texts_->pick(config_.languages));
}

// The scene on screen is redone at once; scenes that come later get their texts in switchTo.
void Engine::setLanguage(std::string_view code) {
  texts_->setLanguage(code);
  texts_->apply(*scene_);
}

// The player's own choice counts if the text table has that language; an empty or unknown code
// falls back to the configured languages. Text size is a percentage: 125 becomes a scale of 1.25.
void Engine::applyTextSettings() {
  const std::string& picked = settings_->language;
  setLanguage(!picked.empty() && texts_->has(picked) ? picked : texts_->pick(config_.languages));
  ui_->setTextScale(static_cast<float>(settings_->textSize) / 100.0f);
}

Engine::~Engine() {
  if (scene_) {
    // Routines go first, while the components they belong to still exist. The loop further down
    // catches routines that hooks started during the unload.
    dropSceneWork(*scene_);
    scene_->unload();
    if (physics_) physics_->clear(*scene_);
  }
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // calls_, routines_ and pendingStart_ are declared after scene_ and would otherwise be destroyed
  // before it. Resetting here keeps them, and the assert sink, alive while the scene goes.
  scene_.reset();
  clearAssertSink(this);
}

void Engine::setPhysics(std::unique_ptr<PhysicsSystem> p) { physics_ = std::move(p); }
void Engine::setRunState(std::unique_ptr<RunStateBase> state) { runState_ = std::move(state); }
void Engine::setAds(std::unique_ptr<Ads> ads) { ads_ = std::move(ads); }
void Engine::traceEvent(nlohmann::json ev) { trace_->event(std::move(ev)); }
bool Engine::tracing() const { return trace_->active(); }

// ---- Lifecycle ----------------------------------------------------------------------------------

void Engine::wake(Component& c) {
  // Can be called again at no cost: awoken_ lets awake() run once, and enableSent_ lets onEnable()
  // run once per matching disable. start() is left to runStarts, so it comes after the awake and
  // enable hooks of this call.
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Read after awake(), since that hook may have disabled the component or switched its object
  // off.
  if (c.enabled_ && !c.enableSent_ && c.object_->activeInHierarchy()) {
    c.enableSent_ = true;
    if (c.typeList_) ++c.typeList_->enables;
    c.onEnable();
    if (!c.started_) pendingStart_.emplace_back(&c);
  }
}

// The flag makes disables pair with enables: a component that did not hear onEnable does not hear
// onDisable. It is cleared before the hook, so a nested call returns at once.
void Engine::sendDisable(Component& c) {
  if (!c.enableSent_) return;
  c.enableSent_ = false;
  if (c.typeList_) ++c.typeList_->disables;
  c.onDisable();
}

void Engine::notifyActivation(const std::vector<GameObject*>& changed) {
  for (GameObject* o : changed) {
    bool on = o->activeInHierarchy();
    // Walked by index with the size read again each time, because a hook may add components and
    // move the array.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (on) {
        // Asked again for each component: an earlier hook in this loop may have switched the
        // object off, and the rest must then not be enabled.
        if (o->activeInHierarchy()) wake(c);
      } else {
        sendDisable(c);
        // Deactivation ends the component's routines but leaves its delayed calls waiting.
        stopRoutines(c);
      }
    }
  }
}

// This has to run before the component is freed: a Call holds a weak reference, but a
// PendingRoutine holds a plain pointer.
void Engine::forget(Component& c) {
  cancelCalls(c);
  stopRoutines(c);  // an audio source leaves the mixer in its own destroy hook
}

// ---- Scenes -------------------------------------------------------------------------------------

void Engine::failSceneLoad(const std::string& message) {
  ++failedSceneLoads_;
  log_.error(message);
}

void Engine::loadScene(std::string_view name) {
  int index = buildList_.indexOf(name);
  if (index < 0) {
    failSceneLoad("SCENE: no scene named '" + std::string(name) + "' in the build list; staying in '" + scene_->name() +
                  "'");
    return;
  }
  loadScene(index);
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.entries().size())) {
    failSceneLoad("SCENE: no scene at build position " + std::to_string(buildIndex) + " (the build list has " +
                  std::to_string(buildList_.entries().size()) + "); staying in '" + scene_->name() + "'");
    return;
  }
  // The request is just noted, and endFrame builds the scene. A later request in the same frame
  // replaces this one, and the caller goes on running in the old scene.
  pendingIndex_ = buildIndex;
  async_.reset();
}

AsyncLoad* Engine::loadSceneAsync(std::string_view name) {
  int index = buildList_.indexOf(name);
  if (index < 0) {
    failSceneLoad("SCENE: no scene named '" + std::string(name) + "' in the build list; staying in '" + scene_->name() +
                  "'");
    return nullptr;
  }
  // The file is read and parsed right here, so a bad file is reported to the caller as null and
  // leaves an earlier request standing. The building is what endFrame spreads over frames.
  std::string source = buildList_.dir() + "/" + buildList_.entries()[index].file;
  std::string text, error;
  auto load = std::make_unique<AsyncLoad>();
  load->index_ = index;
  load->build_ = std::make_unique<SceneBuild>(*this, buildList_.entries()[index].names.front(), index, source);
  if (!readFile(source, text, error) || !load->build_->parse(text)) {
    failSceneLoad((error.empty() ? load->build_->error() : "SCENE: " + error) + "; staying in '" + scene_->name() +
                  "'");
    return nullptr;
  }
  pendingIndex_ = -1;
  if (async_) spentLoads_.push_back(std::move(async_));
  async_ = std::move(load);
  return async_.get();
}

// The index must be valid; callers have checked it. The scene comes back built but not active, so
// a failure leaves the current scene untouched.
std::unique_ptr<Scene> Engine::buildScene(int index, std::string& error) {
  const BuildEntry& entry = buildList_.entries()[index];
  std::string source = buildList_.dir() + "/" + entry.file;
  std::string text;
  if (!readFile(source, text, error)) return nullptr;
  SceneBuild build(*this, entry.names.front(), index, source);
  std::unique_ptr<Scene> scene;
  if (build.parse(text)) scene = build.finish();
  if (!scene) error = build.error();
  return scene;
}

// Must be called outside a frame, as switchTo frees the scene that a frame would be walking. A
// failure here is logged but not counted in failedSceneLoads_.
bool Engine::loadSceneNow(std::string_view name) {
  int index = buildList_.indexOf(name);
  if (index < 0) {
    log_.error("SCENE: no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  std::string error;
  auto next = buildScene(index, error);
  if (!next) {
    // rfind with position 0 is a "starts with" test. Errors from readFile lack the prefix, and one
    // that already has it is not given a second.
    log_.error(error.rfind("SCENE:", 0) == 0 ? error : "SCENE: " + error);
    return false;
  }
  switchTo(std::move(next));
  return true;
}

bool Engine::loadSceneFromText(std::string_view json, std::string_view name, std::string& error) {
  SceneBuild build(*this, std::string(name), -1, std::string(name));
  std::unique_ptr<Scene> scene;
  if (build.parse(json)) scene = build.finish();
  if (!scene) {
    error = build.error();
    return false;
  }
  switchTo(std::move(scene));
  return true;
}

// Needs the scene still alive, because it asks components which scene they belong to. It must not
// be called from inside a routine: frames are destroyed directly, without the running_ test that
// stopRoutines makes.
void Engine::dropSceneWork(Scene& scene) {
  std::erase_if(calls_, [&](const Call& c) {
    Component* component = c.component.get();
    return !component || &component->scene() == &scene;
  });
  for (auto& r : routines_)
    if (r.handle && &r.component->scene() == &scene) {
      r.handle.destroy();
      r.handle = nullptr;
    }
  std::erase_if(routines_, [](const PendingRoutine& r) { return !r.handle; });
  std::erase_if(pendingStart_, [](const Weak<Component>& w) { return !w; });
  tweens_->dropScene(scene);
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
  dropSceneWork(*scene_);
  // The old scene is still the engine's scene during its unload, so hooks that ask for scene() get
  // the one they live in.
  scene_->unload();
  if (physics_) physics_->clear(*scene_);
  ui_->forgetPresses();
  // Cleared after the unload, whose hooks may have queued more starts.
  pendingStart_.clear();
  scene_ = std::move(next);
  spentLoads_.clear();
  if (trace_->active()) traceEvent({{"ev", "scene"}, {"name", scene_->name()}, {"index", scene_->buildIndex()}});
  // Texts go in before activation, so awake hooks find them in the current language. The trace
  // event above precedes both, so whatever the hooks trace falls under the new scene.
  texts_->apply(*scene_);
  scene_->activate();
}

// ---- The frame ----------------------------------------------------------------------------------

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) frame(headlessFrameTime());
}

void Engine::runSeconds(float seconds) {
  // Rounded, not cut off: 1.7 s at 60 frames a second must give 102 frames even if the product
  // lands just below.
  int n = static_cast<int>(std::lround(seconds * static_cast<float>(config_.fps)));
  runFrames(n);
}

void Engine::runStarts() {
  // Starts added while starting run in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    // An inactive component is dropped from the list without being started; wake queues it again
    // when it is next enabled. One that was switched off and on may be listed twice, and started_
    // stops the second start.
    if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
  pendingStart_.clear();
}

namespace {
template <class Fn>
void eachTicking(Scene& scene, Fn fn) {
  scene.eachLiveTicking(fn);  // components added during the pass wait for the next one
}
}  // namespace

void Engine::runFixedSteps() {
  // Time is gathered in whole nanoseconds, so leftovers do not drift by rounding. With steps of
  // 0.02 s, a frame of 0.05 s runs two and carries about 0.01 s over; a negative time scale adds
  // nothing.
  auto scaledNs = static_cast<int64_t>(
      std::llround(static_cast<double>(time_.unscaledDeltaTime) * static_cast<double>(time_.timeScale) * 1e9));
  time_.accumulatorNs += std::max<int64_t>(scaledNs, 0);
  int64_t steps = time_.accumulatorNs / Time::kFixedStepNs;
  if (steps > Time::kMaxStepsPerFrame) {
    steps = Time::kMaxStepsPerFrame;
    // A frame of 0.31 s holds 15 steps: 12 run, 3 are dropped, and the remainder of about 0.01 s
    // is kept.
    time_.accumulatorNs %= Time::kFixedStepNs;  // the rest of a long frame is dropped
  } else {
    time_.accumulatorNs -= steps * Time::kFixedStepNs;
  }
  float frameDelta = time_.deltaTime;
  for (int64_t s = 0; s < steps; ++s) {
    time_.inFixedStep = true;
    // Fixed updates and physics events read deltaTime too, so it holds the step length during the
    // steps and gets the frame's value back after them.
    time_.deltaTime = Time::kFixedStep;
    runStarts();
    eachTicking(*scene_, [](Component& c) { c.fixedUpdate(); });
    if (physics_) physics_->step(*scene_, Time::kFixedStep);
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;
}

void Engine::followInputSettings() {
  const Settings& s = *settings_;
  // Compared every frame, so a changed setting works from the next frame without a notice, and the
  // keys are set again just when they differ.
  if (input_->playerKeys() != s.keys) input_->setPlayerKeys(s.keys);
  input_->steerSensitivity = static_cast<float>(s.steerSensitivity) / 100.0f;
  input_->tiltSensitivity = static_cast<float>(s.tiltSensitivity) / 100.0f;
  ui_->setToggleHeld(s.toggleHeld);
}

void Engine::frame(float unscaledSeconds) {
  time_.unscaledDeltaTime = unscaledSeconds;
  // Fixed here for the frame. If a UI handler sets the time scale to 0 later in this frame,
  // runFixedSteps reads the new scale and adds no time, but update still sees this value.
  time_.deltaTime = unscaledSeconds * time_.timeScale;
  time_.unscaledTime += unscaledSeconds;
  time_.time += static_cast<double>(time_.deltaTime);
  ++time_.frameCount;
  trace_->setClock(time_.frameCount, time_.unscaledTime);
  // Progress stored during the frame is written once, at its end.
  prefs_->holdWrites();

  // 1. Input, as the player's settings have it now.
  followInputSettings();
  input_->beginFrame();
  ui_->dispatch(*scene_, input_->takePointers());
  ui_->dispatchActions(*this, *scene_, *input_);
  ui_->pollControls(*scene_, *input_, unscaledSeconds);
  // 2. Fixed steps.
  runFixedSteps();
  // 3. Update.
  runStarts();
  eachTicking(*scene_, [](Component& c) {
    // A component that another one enabled during this pass has not had its start() yet; it waits
    // for the runStarts before the late update.
    if (c.started_) c.update();
  });
  // 4. Delayed calls, routines, tweens.
  runCalls();
  runRoutines();
  tweens_->advance(time_.deltaTime);
  // 5. Late update.
  runStarts();
  eachTicking(*scene_, [](Component& c) {
    if (c.started_) c.lateUpdate();
  });
  // 6. Render and captures.
  if (renderer_) renderer_->render(*scene_);
  // The list is taken out first, so a request made from here on waits for the next frame.
  for (auto& [name, superSize] : std::exchange(captures_, {})) {
    // Made in memory and written like progress, so that a kill leaves no file or a whole picture,
    // and a planted link is refused, not written through.
    std::string png;
    bool written = false;
    if (renderer_ && renderer_->capture(superSize, png)) {
      FileWrite w = folder_->write(name, png, /*needed=*/false);
      // `replaced` and `ok` are separate: a write can report an error after the file was replaced,
      // and then the trace says written and the message omits "nothing written". Without a
      // renderer the event is still traced, with written false.
      written = w.replaced;
      if (!w.ok) log_.error("capture: " + w.error + (w.replaced ? "" : "; nothing written"));
    }
    if (trace_->active()) traceEvent({{"ev", "capture"}, {"file", folder_->pathOf(name)}, {"written", written}});
  }
  audio_->advance(unscaledSeconds, *assets_);
  // 7. End of frame.
  endFrame();
  input_->endFrame();
  // Last, so that values stored by the hooks of a scene switched in by endFrame go into the same
  // write.
  prefs_->flush();
}

void Engine::appPaused(bool paused) {
  // A copy: a component may add or remove others as it hears it.
  std::vector<Component*> all = scene_->components();
  // The weak references turn null when an earlier hook destroys a component, where the copied
  // pointers would dangle.
  std::vector<Weak<Component>> live(all.begin(), all.end());
  for (auto& c : live)
    if (c && c->started_ && c->isActiveAndEnabled()) c->onAppPause(paused);
}

void Engine::endFrame() {
  scene_->flushDestroyed();
  if (async_) {
    if (!async_->build_->built()) {
      async_->build_->buildSome(std::max<size_t>(1, 8));
      // Building fills the first 0.9 of the progress: half built reads 0.45. The rest stands for
      // the activation, so a load held back by allowSceneActivation stays at 0.9 with loaded_ set.
      async_->progress_ = std::min(0.9f, 0.9f * async_->build_->fraction());
    }
    if (async_->build_->built()) {
      async_->progress_ = 0.9f;
      async_->loaded_ = true;
      if (async_->allowSceneActivation) {
        // Moved out before the switch, so that a load requested by a hook during it finds async_
        // free and is not lost.
        auto load = std::move(async_);
        auto next = load->build_->finish();
        if (!next) {
          failSceneLoad(load->build_->error() + "; staying in '" + scene_->name() + "'");
          spentLoads_.push_back(std::move(load));
        } else {
          // Set before the switch, so that hooks running in it read a finished load. The load is
          // freed when this block ends.
          load->progress_ = 1.0f;
          load->done_ = true;
          switchTo(std::move(next));
        }
        return;
      }
    }
  }
  if (pendingIndex_ >= 0) {
    // Cleared before building and switching, so a scene requested by an awake hook of the new
    // scene is kept for the next frame's end.
    int index = std::exchange(pendingIndex_, -1);
    std::string error;
    auto next = buildScene(index, error);
    if (!next)
      failSceneLoad((error.rfind("SCENE:", 0) == 0 ? error : "SCENE: " + error) + "; staying in '" + scene_->name() +
                    "'");
    else
      switchTo(std::move(next));
  }
}

// ---- Delayed calls and routines ------------------------------------------------------------------

void Engine::schedule(Component& c, const MethodInfo& m, float delay) {
  // A negative delay counts as 0. With delay 0, a call scheduled in update runs later in the same
  // frame. callOrder_ numbers the calls, to settle equal due times.
  calls_.push_back(Call{&c, &m, time_.time + static_cast<double>(std::max(delay, 0.0f)), callOrder_++});
}

void Engine::cancelCalls(Component& c) {
  std::erase_if(calls_, [&](const Call& call) { return call.component == &c; });
}

bool Engine::hasCall(const Component& c, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return call.component == &c && call.method->name == method; });
}

void Engine::runCalls() {
  std::vector<Call> due;
  double now = time_.time + kDueSlack;
  for (auto& c : calls_)
    if (c.due <= now) due.push_back(c);
  if (due.empty()) return;
  // Due calls leave the list before the first one runs. A method that schedules itself with delay
  // 0 therefore runs again next frame, not endlessly in this pass.
  std::erase_if(calls_, [&](const Call& c) { return c.due <= now; });
  // Earlier due times run first; calls due at the same time run in the order they were scheduled.
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& c : due) {
    // A call whose component went away earlier in this pass (its scene replaced) is dropped.
    Component* component = c.component.get();
    // Whether the component is enabled is not asked: a delayed call also reaches one that is
    // switched off.
    if (!component || component->destroyed_) continue;
    // A delayed call carries no argument: a method that takes one gets its zero value.
    c.method->call(*component, zeroArg(c.method->argType));
  }
}

void Engine::startRoutine(Component& c, Routine r) {
  // release() hands the coroutine frame to the engine, which from here on must destroy it on every
  // path.
  Routine::Handle h = r.release();
  if (!h) return;
  if (c.destroyed_ || !c.object_->activeInHierarchy()) {
    h.destroy();  // a routine cannot start on an inactive object
    return;
  }
  h.promise().engine = this;
  // Listed before its first resume, so that a stop requested from inside the routine finds it. The
  // routine runs up to its first wait within this call.
  routines_.push_back(PendingRoutine{&c, h});
  resumeRoutine(routines_.size() - 1);
}

void Engine::resumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  // Set before resuming, so a routine that suspends for a frame in frame 100 is due in frame 101.
  h.promise().wakeFrame = time_.frameCount + 1;
  running_ = h;
  h.resume();
  running_ = nullptr;
  // The vector may have grown while the routine ran; find it again by handle. A routine that
  // cancelled itself (stopping its component's routines) is freed only now that it has suspended.
  bool cancelled = std::exchange(runningCancelled_, false);
  if (h.done() || cancelled) {
    // The entry is emptied, not erased, because runRoutines may be walking the list by index; it
    // removes empty entries after its pass.
    for (auto& r : routines_)
      if (r.handle == h) r.handle = nullptr;
    h.destroy();
  }
}

void Engine::stopRoutines(Component& c) {
  for (auto& r : routines_)
    if (r.component == &c && r.handle) {
      if (r.handle == running_)
        runningCancelled_ = true;  // it is running now: resumeRoutine frees it when it suspends
      else
        r.handle.destroy();
      r.handle = nullptr;
    }
}

void Engine::runRoutines() {
  double now = time_.time + kDueSlack;
  size_t n = routines_.size();  // routines started during the pass already ran to their first wait
  for (size_t i = 0; i < n; ++i) {
    // Read from the list each time: an earlier routine in this pass may have stopped this one, or
    // made the list move by starting another.
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    auto& p = h.promise();
    // A wait for the next frame counts frames and so ends even at time scale 0, while a timed wait
    // follows the scaled clock and stands still with it.
    bool due = p.nextFrame ? time_.frameCount >= p.wakeFrame : p.wakeAt <= now;
    if (due) resumeRoutine(i);
  }
  std::erase_if(routines_, [](const PendingRoutine& r) { return !r.handle; });
}

// ---- Platform services --------------------------------------------------------------------------

bool Engine::canSwitchFullscreen() const { return platform_ && platform_->switchesFullscreen(); }

void Engine::openUrl(const std::string& url) {
  // Traced before the platform is asked, so a run without a platform still records the request.
  if (trace_->active()) traceEvent({{"ev", "url"}, {"url", url}});
  if (platform_ && !platform_->openUrl(url)) log_.warning("could not open the web page " + url);
}

void Engine::requestCapture(const std::string& fileName, int superSize) {
  // The name is joined to the data folder, so it may not contain a path. The length test refuses a
  // bare ".png", and any ".." is refused, even inside a name.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
      fileName.find("..") != std::string::npos || !fileName.ends_with(".png") || fileName.size() <= 4) {
    log_.error("capture: '" + printable(fileName, 60) + "' is not a plain file name ending in .png; nothing captured");
    return;
  }
  // A superSize below 1 becomes 1. The picture is taken after the next render, which is this
  // frame's if the request comes before it.
  captures_.emplace_back(fileName, std::max(1, superSize));
}

}  // namespace furrow
