// The furrow program: a windowed game, or a headless run for scripts, traces and the autopilot.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Options.h"
#include "content/Content.h"
#include "content/automation/ScriptRunner.h"
#include "content/autopilot/Autopilot.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/trace.h"
#include "game/Game.h"
#include "game/state/StaticVariables.h"
#ifdef FURROW_HAS_WINDOW
#include "engine/platform/Windowed.h"
#endif

#ifndef FURROW_SCENES_DIR
#define FURROW_SCENES_DIR "scenes"
#endif

namespace {

enum Exit { kDone = 0, kFailure = 1, kBadArguments = 2, kScriptError = 3 };

// The platform's data folder: $XDG_DATA_HOME/furrow, else ~/.local/share/furrow.
std::string defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/furrow";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/furrow";
  return ".furrow";
}

// Scenes next to the program when installed, else the source tree's.
std::string scenesDir() {
  if (const char* s = std::getenv("FURROW_SCENES"); s && *s) return s;
  return FURROW_SCENES_DIR;
}

void printResult(const furrow::content::LevelResult& r) {
  std::printf("level %d: %s in %.1f s, %d star%s, earnings %d\n", r.level, r.passed ? "passed" : "failed", r.seconds,
              r.stars, r.stars == 1 ? "" : "s", r.earnings);
  std::fflush(stdout);
}

int runHeadless(furrow::Engine& engine, const furrow::app::Options& o, furrow::content::ScriptRunner* runner,
                furrow::content::Autopilot& autopilot) {
  using Status = furrow::content::ScriptRunner::Status;
  double played = 0;
  const float dt = engine.headlessFrameTime();
  while (o.maxSeconds < 0 || played < o.maxSeconds) {
    autopilot.beforeFrame();
    if (o.autoplay && !runner && autopilot.finished()) return kDone;
    if (runner) {
      std::string error;
      Status s = runner->beforeFrame(error);
      if (s == Status::Error) {
        std::fprintf(stderr, "furrow: script error: %s\n", error.c_str());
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
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace furrow;
  app::Options o;
  std::string error;
  if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
    std::fprintf(stderr, "furrow: %s\n%s", error.c_str(), app::usage());
    return kBadArguments;
  }
  if (o.help) {
    std::fputs(app::usage(), stdout);
    return kDone;
  }

  content::Script script;
  bool haveScript = !o.script.empty();
  if (haveScript) {
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "furrow: cannot read the script '%s'\n", o.script.c_str());
      return kBadArguments;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!content::parseScript(text.str(), o.script, script, error)) {
      std::fprintf(stderr, "furrow: script error: %s\n", error.c_str());
      return kScriptError;
    }
  }
#ifndef FURROW_HAS_WINDOW
  if (!o.headless) {
    std::fprintf(stderr, "furrow: this build has no window; run with --headless\n");
    return kBadArguments;
  }
#endif

  content::registerAllTypes();
  game::restoreRunStartState();
  EngineConfig config;
  config.scenesDir = scenesDir();
  config.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  config.fps = o.fps;
  config.headless = o.headless;
  Engine engine(config);
  // A headless run prints its results; the game's own log lines go to the trace.
  if (o.headless) engine.log().setEchoLevel(LogLevel::Warning);
  if (!o.trace.empty() && !engine.trace().open(o.trace, error)) {
    std::fprintf(stderr, "furrow: %s\n", error.c_str());
    return kBadArguments;
  }
  engine.setPhysics(makePhysics(engine));
  content::makeAssets(engine);
  if (engine.buildList().entries().empty()) {
    std::fprintf(stderr, "furrow: no scenes found in '%s'\n", config.scenesDir.c_str());
    return kFailure;
  }
  if (o.level > 0) game::StaticVariables::LevelCounter = o.level;
  std::string first = o.scene.empty() ? engine.buildList().entries().front().names.front() : o.scene;
  if (engine.buildList().indexOf(first) < 0) {
    std::fprintf(stderr, "furrow: no scene named '%s'\n", first.c_str());
    return kBadArguments;
  }
  if (!engine.loadSceneNow(first)) return kFailure;

  content::Autopilot autopilot(engine);
  autopilot.onResult = printResult;
  if (o.autoplay) autopilot.playFullRun();
  std::unique_ptr<content::ScriptRunner> runner;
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
    int status = kDone;
    platform::WindowedOptions window;
    window.maxSeconds = o.maxSeconds;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    int shown = platform::runWindowed(engine, window, [&] {
      autopilot.beforeFrame();
      std::string scriptError;
      auto s = runner ? runner->beforeFrame(scriptError) : content::ScriptRunner::Status::Running;
      if (s == content::ScriptRunner::Status::Error) {
        std::fprintf(stderr, "furrow: script error: %s\n", scriptError.c_str());
        status = kScriptError;
      }
      return s == content::ScriptRunner::Status::Running && !(o.autoplay && !runner && autopilot.finished());
    });
    return shown != 0 ? kFailure : status;
  }
#endif
  return runHeadless(engine, o, runner.get(), autopilot);
}
