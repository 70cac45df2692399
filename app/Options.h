// Command-line options of the furrow program.
#pragma once

#include <string>
#include <vector>

namespace furrow::app {

// The headless frame rates that play every level. Below about 4 a frame is longer than the physics
// catches up with (0.24 s) and the world runs slower than the clock, so the autopilot never gets
// anywhere; above about 500 the fuel gauge of level 8 runs out before it arrives. The range keeps a
// margin on both sides.
constexpr int kMinFps = 10;
constexpr int kMaxFps = 300;

struct Options {
  bool headless = false;
  int fps = 60;
  std::string dataDir;
  std::string scene;
  int level = 0;  // 0: leave the level number as a new run has it
  std::string script;
  std::string trace;
  bool autoplay = false;
  double maxSeconds = -1;
  int windowWidth = 1280, windowHeight = 720;
  std::string language;  // empty: the system's
  // The screen's unsafe strips in window pixels, left, top, right and bottom (--safe-area).
  float safeArea[4] = {0, 0, 0, 0};
  bool help = false;
  bool version = false;
};

// Parses argv; false with a message naming the bad option in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The --help text: a usage line, then one line per option saying what it does and its default.
std::string usage();

}  // namespace furrow::app
