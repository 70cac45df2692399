// The furrow program: a windowed game, or a headless run for scripts, traces and the autopilot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameData.h"
#include "Options.h"
#include "Process.h"
#include "Version.h"
#include "content/Content.h"
#include "content/assets/Assets.h"
#include "content/automation/ScriptRunner.h"
#include "content/autopilot/Autopilot.h"
#include "engine/assets.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/trace.h"
#include "game/Game.h"
#include "game/state/LevelChoice.h"
#include "game/state/Progress.h"
#ifdef FURROW_HAS_WINDOW
#include "engine/platform/sdl_platform.h"
#include "engine/platform/windowed.h"
#endif

namespace {

enum Exit { kDone = 0, kFailure = 1, kBadArguments = 2, kScriptError = 3 };

constexpr size_t kMaxScriptBytes = size_t{1} << 20;
// Large enough for a task bar on a dense screen; the system scales it down for a title bar.
[[maybe_unused]] constexpr int kWindowIconSize = 128;

// The platform's data folder: $XDG_DATA_HOME/furrow, else ~/.local/share/furrow.
std::string defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/furrow";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/furrow";
  return ".furrow";
}

// The languages the system asks for, most wanted first: the locale (LC_ALL, else LC_MESSAGES, else
// LANG) and before it GNU's list in LANGUAGE ("pl:en"), which a "C" locale leaves out, as gettext
// does. In a browser the page puts the browser's languages into LANGUAGE. `--language` comes first.
std::vector<std::string> systemLanguages(const std::string& chosen) {
  std::vector<std::string> out;
  if (!chosen.empty()) out.push_back(chosen);
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v && locale.empty()) locale = v;
  const bool plainC = locale.rfind('C', 0) == 0 || locale == "POSIX";
  if (const char* list = std::getenv("LANGUAGE"); list && *list && !plainC) {
    std::string all = list;
    for (size_t start = 0; start <= all.size();) {
      size_t end = std::min(all.find(':', start), all.size());
      if (end > start) out.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  if (!locale.empty()) out.push_back(locale);
  return out;
}

void printResult(const furrow::content::LevelResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "level %d: %s in %.1f s, %d star%s, earnings %d\n", r.level,
                r.passed ? "passed" : "failed", r.seconds, r.stars, r.stars == 1 ? "" : "s", r.earnings);
  furrow::app::say(line);  // a failure ends the run (runStopped)
}

// Why a running game must stop now, with its exit status, or -1 while it goes on: a signal asked it
// to (the frame before has finished and made its saves), or what it writes can no longer be
// written (a run whose record has holes has not done what it was asked).
int runStopped(furrow::Engine& engine) {
  if (int signal = furrow::app::endingSignal()) {
    std::fprintf(stderr, "furrow: stopped by %s\n", furrow::app::signalName(signal).c_str());
    return 128 + signal;
  }
  if (!engine.trace().failure().empty()) {
    std::fprintf(stderr, "furrow: %s; the run ends\n", furrow::printable(engine.trace().failure()).c_str());
    return kFailure;
  }
  if (!furrow::app::outputError().empty()) {
    std::fprintf(stderr, "furrow: cannot write to the standard output: %s; the run ends\n",
                 furrow::app::outputError().c_str());
    return kFailure;
  }
  return -1;
}

// The end of a run that played: progress or settings that a save needed and never managed to
// keep are said, and such a run has failed whatever else it did.
int finishRun(const furrow::Engine& engine, int status) {
  const auto& unsaved = engine.dataFolder().unsaved();
  if (unsaved.empty()) return status;
  std::string what;
  for (auto& [name, why] : unsaved) what += (what.empty() ? "" : "; ") + name + " (" + why + ")";
  std::fprintf(stderr, "furrow: not saved: %s\n", furrow::printable(what, 16384).c_str());
  return status == kDone ? kFailure : status;
}

// How a run that plays by itself ends early, or -1 while it goes on: a scene that failed to load
// (the engine has logged why) would otherwise leave it waiting in the old scene for ever, and a full
// run that failed a level for good has not done what it was asked.
int automatedRunEnd(const furrow::Engine& engine, const furrow::content::Autopilot& autopilot, bool autoplay) {
  if (engine.failedSceneLoads() > 0) {
    std::fprintf(stderr, "furrow: a scene could not be loaded (see the error above); the run ends\n");
    return kFailure;
  }
  if (autoplay && autopilot.finished()) {
    if (autopilot.failure().empty()) return kDone;
    std::fprintf(stderr, "furrow: the autopilot stopped: %s\n", autopilot.failure().c_str());
    return kFailure;
  }
  return -1;
}

int runHeadless(furrow::Engine& engine, const furrow::app::Options& o, furrow::content::ScriptRunner* runner,
                furrow::content::Autopilot& autopilot) {
  using Status = furrow::content::ScriptRunner::Status;
  double played = 0;
  const float dt = engine.headlessFrameTime();
  while (o.maxSeconds < 0 || played < o.maxSeconds) {
    if (int stop = runStopped(engine); stop >= 0) return stop;
    autopilot.beforeFrame();
    if (int end = automatedRunEnd(engine, autopilot, o.autoplay && !runner); end >= 0) return end;
    if (runner) {
      std::string error;
      Status s = runner->beforeFrame(error);
      if (s == Status::Error) {
        std::fprintf(stderr, "furrow: script error: %s\n", furrow::printable(error).c_str());
        return kScriptError;
      }
      if (s == Status::Done) return kDone;
    } else if (o.maxSeconds < 0 && !o.autoplay) {
      std::fprintf(stderr, "furrow: a headless run without --script or --autoplay needs --max-seconds\n");
      return kBadArguments;
    }
    engine.frame(dt);
    played += dt;
  }
  if (int stop = runStopped(engine); stop >= 0) return stop;
  return engine.failedSceneLoads() > 0 ? kFailure : kDone;
}

// A window needs a display; without one SDL would make a window nobody sees and wait for ever.
[[maybe_unused]] bool haveDisplay() {  // unused where the build has no window
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
#endif
}

// The scenes a --scene may name, for the message that refuses another.
std::string sceneNames(const furrow::BuildList& list) {
  std::string out;
  for (auto& entry : list.entries())
    for (auto& name : entry.names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// Everything a run uses after start-up. It lives on the heap: in a browser the page calls each
// frame after main has returned, so nothing the frames touch may sit in main's stack frame.
struct Run {
  furrow::app::Options options;
  std::unique_ptr<furrow::Engine> engine;
  std::unique_ptr<furrow::content::Autopilot> autopilot;
  std::unique_ptr<furrow::content::ScriptRunner> runner;
  int status = kDone;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace furrow;
  app::fillStandardDescriptors();
  app::catchEndingSignals();
  auto run = std::make_unique<Run>();
  app::Options& o = run->options;
  std::string error;
  if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
    std::fprintf(stderr, "furrow: %s (furrow --help lists the options)\n", error.c_str());
    return kBadArguments;
  }
  if (o.help || o.version) {
    if (app::say(o.help ? app::usage() : "furrow " + std::string(app::versionText()) + "\n")) return kDone;
    std::fprintf(stderr, "furrow: cannot write to the standard output: %s\n", app::outputError().c_str());
    return kFailure;
  }

  content::Script script;
  bool haveScript = !o.script.empty();
  if (haveScript) {
    FileRead read = readDataFile(o.script, kMaxScriptBytes, /*followLink=*/true);
    if (!read.ok()) {
      std::string why = read.status == ReadStatus::Missing    ? "no such file"
                        : read.status == ReadStatus::TooLarge ? "it is over 1 MiB, too large for a script"
                                                              : read.error;
      std::fprintf(stderr, "furrow: cannot read the script '%s': %s\n", printable(o.script).c_str(),
                   printable(why).c_str());
      return kBadArguments;
    }
    if (!content::parseScript(read.text, o.script, script, error)) {
      std::fprintf(stderr, "furrow: script error: %s\n", printable(error).c_str());
      return kScriptError;
    }
  }
#ifndef FURROW_HAS_WINDOW
  if (!o.headless) {
    std::fprintf(stderr, "furrow: this build has no window; run with --headless\n");
    return kBadArguments;
  }
#else
  if (!o.headless && !haveDisplay()) {
    std::fprintf(stderr,
                 "furrow: no display found (DISPLAY and WAYLAND_DISPLAY are unset): run with --headless (for "
                 "example --headless --autoplay), or set SDL_VIDEODRIVER=offscreen for a window nobody sees\n");
    return kFailure;
  }
#endif

#ifdef FURROW_HAS_WINDOW
  const app::GameData data = app::findGameData(platform::programFolder());
#else
  const app::GameData data = app::findGameData("");  // no platform layer to say where the program is
#endif
  if (!data.error.empty()) {
    std::fprintf(stderr, "furrow: %s\n", data.error.c_str());
    return kFailure;
  }

  content::registerAllTypes();
  EngineConfig config;
  config.scenesDir = data.scenesDir;
  config.fontFile = data.fontFile;
  config.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  config.fps = o.fps;
  config.headless = o.headless;
  config.languages = systemLanguages(o.language);
  run->engine = std::make_unique<Engine>(config);
  Engine& engine = *run->engine;
  if (!o.language.empty() && !engine.texts().has(o.language)) {
    std::string codes;
    for (const Language& l : engine.texts().languages()) codes += (codes.empty() ? "" : ", ") + l.code;
    std::fprintf(stderr, "furrow: the game has no texts in '%s'; its languages are %s\n", o.language.c_str(),
                 codes.c_str());
    return kBadArguments;
  }
  // A headless run prints its results; the game's own log lines go to the trace.
  if (o.headless) engine.log().setEchoLevel(LogLevel::Warning);
  // Another game holds the data folder: a window plays on without saving (it has said so), a
  // headless run, whose whole point is what it leaves, ends before it starts.
  if (o.headless && engine.dataFolder().heldByAnotherGame()) return kBadArguments;
  if (!o.trace.empty() && !engine.trace().open(o.trace, error)) {
    std::fprintf(stderr, "furrow: %s\n", error.c_str());
    return kBadArguments;
  }
  engine.setPhysics(makePhysics(engine));
  // Nothing draws a headless run's assets: they keep only what the game reads.
  engine.assets().setDrawn(!o.headless);
  content::prepareEngine(engine);
  if (engine.buildList().entries().empty()) {
    // A build list that could not be read has said why already.
    const auto& logged = engine.log().recent();
    if (std::none_of(logged.begin(), logged.end(), [](auto& line) { return line.second.rfind("SCENE:", 0) == 0; }))
      std::fprintf(stderr, "furrow: no scenes found in '%s'\n", printable(config.scenesDir).c_str());
    return kFailure;
  }
  if (o.level > 0) game::chooseLevel(engine, o.level);
  std::string first = o.scene.empty() ? engine.buildList().entries().front().names.front() : o.scene;
  if (engine.buildList().indexOf(first) < 0) {
    std::fprintf(stderr, "furrow: no scene named '%s'; the scenes are: %s\n", printable(first).c_str(),
                 sceneNames(engine.buildList()).c_str());
    return kBadArguments;
  }
  // The autopilot chooses the level in level selection, as a player would; a locked level cannot
  // be chosen there, and unlocking it would be playing for the player.
  if (o.autoplay && o.level > 0 && first != game::scenes::Gameplay) {
    int open =
        std::clamp(engine.prefs().getInt(game::keys::UnlockedLevels), 1, game::LevelChoice::of(engine).MaxLevels);
    if (o.level > open) {
      std::fprintf(stderr,
                   "furrow: level %d is locked in the data folder %s (levels 1 to %d are open); --autoplay plays "
                   "open levels only: leave out --level, or pass the levels before it first\n",
                   o.level, printable(config.dataDir).c_str(), open);
      return kBadArguments;
    }
  }
  if (!engine.loadSceneNow(first)) return kFailure;

  run->autopilot = std::make_unique<content::Autopilot>(engine);
  content::Autopilot& autopilot = *run->autopilot;
  autopilot.onResult = printResult;
  if (o.autoplay) autopilot.playFullRun();
  std::unique_ptr<content::ScriptRunner>& runner = run->runner;
  if (haveScript) {
    runner = std::make_unique<content::ScriptRunner>(engine, std::move(script));
    runner->setAutopilot(
        [&autopilot](Engine&, double seconds, std::string&) {
          autopilot.playCurrent(seconds);
          return true;
        },
        [&autopilot] { return autopilot.busy(); });
  }
#ifdef FURROW_HAS_WINDOW
  if (!o.headless) {
    // The same automation as a headless run, on real time, in a window.
    platform::WindowedOptions window;
    window.maxSeconds = o.maxSeconds;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    // Whenever the autopilot plays, a whole run or a script's stretch of a level, as it cannot see the
    // placeholder to close it.
    window.closeAdsWhen = [r = run.get()] { return r->options.autoplay || r->autopilot->busy(); };
    window.safeArea = Insets{o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
#ifndef __EMSCRIPTEN__  // a page has its own icons; the browser would ignore the window's
    window.icon = content::assets::paintIcon(kWindowIconSize);
#endif
    Run* r = run.get();
    int shown = platform::runWindowed(engine, window, [r] {
      if ((r->status = runStopped(*r->engine)) >= 0) return false;
      r->autopilot->beforeFrame();
      std::string scriptError;
      auto s = r->runner ? r->runner->beforeFrame(scriptError) : content::ScriptRunner::Status::Running;
      if (s == content::ScriptRunner::Status::Error) {
        std::fprintf(stderr, "furrow: script error: %s\n", printable(scriptError).c_str());
        r->status = kScriptError;
        return false;
      }
      bool autoplay = r->options.autoplay;
      if ((autoplay || r->runner) &&
          (r->status = automatedRunEnd(*r->engine, *r->autopilot, autoplay && !r->runner)) >= 0)
        return false;
      r->status = kDone;
      return s == content::ScriptRunner::Status::Running;
    });
    // The run goes on in the browser's own loop, which now owns it until the page closes.
    if (shown == 0 && platform::loopOutlivesCall()) {
      static_cast<void>(run.release());
      return kDone;
    }
    if (shown != 0) return kFailure;
    // The loop's last pass saved the settings: what failed shows in the folder's notes.
    return finishRun(engine, std::max(run->status, 0));
  }
#endif
  return finishRun(engine, runHeadless(engine, o, runner.get(), autopilot));
}
