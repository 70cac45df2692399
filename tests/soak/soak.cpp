// The soak run: one process plays the whole game several times with the autopilot, going back to
// the main menu between runs, and checks that what a run leaves behind does not pile up: the main
// menu's object count, the engine's pending calls and routines, and the resident memory.
// Not part of the normal test run (`make soak`); under the sanitizer build the leak checker looks
// at what is left when the program ends.
//
//   furrow_soak [--runs N] [--data-dir DIR]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/autopilot/Autopilot.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/state/Progress.h"

namespace {

using namespace furrow;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory in quarantine, so resident memory says nothing there.
constexpr bool kMemoryMeaningful = false;
#else
constexpr bool kMemoryMeaningful = true;
#endif
// A run may leave the allocator holding a little more; more than this after the first run is growth.
constexpr double kRssSlackMiB = 4;
// Game seconds one run may take before the soak gives up on it (a whole run takes about 300).
constexpr double kRunLimitSeconds = 3000;

double rssMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct RunFigures {
  int passed = 0;
  double wallSeconds = 0;
  size_t objects = 0;
  size_t calls = 0;
  size_t routines = 0;
  double rss = 0;
};

// What the main menu holds once it has started.
void measure(Engine& engine, RunFigures& f) {
  engine.runFrames(2);
  f.objects = engine.scene().objectCount();
  f.calls = engine.pendingCalls();
  f.routines = engine.pendingRoutines();
  f.rss = rssMiB();
}

bool waitFor(Engine& engine, content::Autopilot* autopilot, const std::function<bool()>& done) {
  const double limit = engine.time().unscaledTime + kRunLimitSeconds;
  while (!done()) {
    if (engine.time().unscaledTime > limit) return false;
    if (autopilot) autopilot->beforeFrame();
    engine.frame(engine.headlessFrameTime());
  }
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: furrow_soak [--runs N] [--data-dir DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string dataDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      if (runs < 1 || runs > 1000) return usage();
    } else if (a == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else {
      return usage();
    }
  }
  std::filesystem::path scratch;
  if (dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "furrow-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("furrow_soak: cannot make a data folder");
      return 1;
    }
    scratch = dataDir = pattern;
  }

  int failures = 0;
  {
    content::registerAllTypes();
    EngineConfig config;
    config.scenesDir = FURROW_SCENES_DIR;
    config.dataDir = dataDir;
    Engine engine(config);
    engine.log().setEchoLevel(LogLevel::Warning);
    engine.setPhysics(makePhysics(engine));
    content::prepareEngine(engine);
    if (engine.buildList().entries().empty() ||
        !engine.loadSceneNow(engine.buildList().entries().front().names.front())) {
      std::fprintf(stderr, "furrow_soak: cannot start the game from %s\n", config.scenesDir.c_str());
      return 1;
    }

    // The main menu as a new player first sees it: the level every run must come back to.
    RunFigures start;
    if (!waitFor(engine, nullptr, [&] { return engine.scene().name() == game::scenes::MainMenu; })) {
      std::fprintf(stderr, "furrow_soak: the main menu never showed\n");
      return 1;
    }
    measure(engine, start);
    std::printf("start: main menu with %zu objects, %zu calls, %zu routines, RSS %.1f MiB\n", start.objects,
                start.calls, start.routines, start.rss);

    content::Autopilot autopilot(engine);
    int passed = 0;
    autopilot.onResult = [&](const content::LevelResult& r) { passed += r.passed; };
    std::vector<RunFigures> figures;
    for (int run = 1; run <= runs; ++run) {
      passed = 0;
      RunFigures f;
      auto began = std::chrono::steady_clock::now();
      autopilot.playFullRun(2, true);
      bool ended = waitFor(engine, &autopilot, [&] { return autopilot.finished(); });
      f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      f.passed = passed;
      if (!ended || engine.scene().name() != game::scenes::MainMenu) {
        std::printf("run %d: did not end on the main menu (in '%s')\n", run, engine.scene().name().c_str());
        ++failures;
        break;
      }
      measure(engine, f);
      figures.push_back(f);
      std::printf(
          "run %d: %d levels passed in %.1f s; main menu with %zu objects, %zu calls, %zu routines, RSS %.1f MiB\n",
          run, f.passed, f.wallSeconds, f.objects, f.calls, f.routines, f.rss);
      std::fflush(stdout);
      auto fail = [&](const std::string& what) {
        std::printf("run %d: %s\n", run, what.c_str());
        ++failures;
      };
      if (f.passed != 10) fail("expected 10 passed levels");
      if (f.objects != start.objects) fail("the main menu holds a different number of objects than at the start");
      if (f.calls != start.calls || f.routines != start.routines) fail("delayed calls or routines were left behind");
      if (kMemoryMeaningful && run > 1 && f.rss > figures.front().rss + kRssSlackMiB)
        fail("resident memory grew by more than " + std::to_string(kRssSlackMiB) + " MiB since the first run");
    }
    if (!kMemoryMeaningful) std::printf("(sanitizer build: resident memory is shown but not checked)\n");
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  std::printf("%s: %d run%s, %d problem%s\n", failures ? "FAILED" : "passed", runs, runs == 1 ? "" : "s", failures,
              failures == 1 ? "" : "s");
  return failures ? 1 : 0;
}
