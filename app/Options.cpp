/*
 * Turns the argument list into an Options and produces the help text, both from one static table.
 * The parser looks up the row for an argument, fetches a value if the row names one, and hands it
 * to the row's `take`, which checks it and stores it. The first failure ends parsing with a
 * message in `error`; what was stored before it stays in the Options, so a caller should use them
 * only after success.
 */
#include "Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace furrow::app {

namespace {
// Accepts a whole decimal number within lo..hi and leaves `out` alone otherwise. The limit of 9
// characters keeps the value at 999999999 or less, which fits even a 32-bit long, so strtol cannot
// overflow.
bool toInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 9) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // `end` must reach the end of the text, so "12x" is refused rather than read as 12.
  if (end != s.c_str() + s.size() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Returns false so that a row can write `check || fail(...)`: the message is built only when the
// check fails, and the result is then the row's own.
bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// One option: its name, the name of its value (empty for a switch), what it does with its default
// (the --help line), and how its value is taken. The parser and --help both read this table, so an
// option cannot be accepted without being explained.
struct OptionRow {
  const char* name;
  const char* value;
  std::string help;
  // A plain function pointer, so the lambdas in the table cannot capture; all they work on comes
  // through the parameters. False means the value was refused and `error` is set.
  bool (*take)(const std::string& value, Options& o, std::string& error);
};

const std::vector<OptionRow>& optionTable() {
  static const Options defaults;
  // Built once, on the first call, so references and row pointers into it stay valid. A switch
  // returns its own assignment, which yields true and so reports success.
  static const std::vector<OptionRow> table = {
      {"--headless", "", "no window, GL or sound; each frame is 1/N s of game time, N from --fps (default: a window)",
       [](const std::string&, Options& o, std::string&) { return o.headless = true; }},
      {"--fps", "N",
       "frame rate of a headless run, " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps) + " (default " +
           std::to_string(defaults.fps) + ")",
       [](const std::string& v, Options& o, std::string& error) {
         return toInt(v, kMinFps, kMaxFps, o.fps) ||
                fail(error, "--fps takes a whole number from " + std::to_string(kMinFps) + " to " +
                                std::to_string(kMaxFps) + ", not '" + v + "'");
       }},
      {"--data-dir", "DIR",
       "where progress and settings live (default $XDG_DATA_HOME/furrow, else ~/.local/share/furrow)",
       [](const std::string& v, Options& o, std::string&) {
         o.dataDir = v;
         return true;
       }},
      {"--scene", "NAME", "start in this scene; an unknown name lists the scenes (default: the start-up scene)",
       [](const std::string& v, Options& o, std::string&) {
         o.scene = v;
         return true;
       }},
      {"--level", "N", "the level number, 1 to 10, set before the first scene (default: as a new run has it)",
       [](const std::string& v, Options& o, std::string& error) {
         // The range starts at 1 because 0 in Options means that no level was asked for.
         return toInt(v, 1, 10, o.level) || fail(error, "--level takes a level number from 1 to 10, not '" + v + "'");
       }},
      {"--script", "FILE", "run the commands in FILE (docs/automation.md), then exit (default: none)",
       [](const std::string& v, Options& o, std::string&) {
         o.script = v;
         return true;
       }},
      {"--trace", "FILE", "write the run's events to FILE as JSON Lines (default: no trace)",
       [](const std::string& v, Options& o, std::string&) {
         o.trace = v;
         return true;
       }},
      {"--autoplay", "", "the autopilot plays the ten levels from the main menu, one line each (default: off)",
       [](const std::string&, Options& o, std::string&) { return o.autoplay = true; }},
      {"--max-seconds", "S",
       "stop after S seconds, of game time headless, of real time in a window (default: no limit)",
       [](const std::string& v, Options& o, std::string& error) {
         char* end = nullptr;
         o.maxSeconds = std::strtod(v.c_str(), &end);
         // strtod also reads "inf" and "nan", hence the isfinite test. Negative numbers are
         // refused because a negative maxSeconds stands for no limit.
         return (end == v.c_str() + v.size() && std::isfinite(o.maxSeconds) && o.maxSeconds >= 0) ||
                fail(error, "--max-seconds takes a number of seconds, not '" + v + "'");
       }},
      {"--window", "WxH",
       "the window's size in pixels, 160x120 to 8192x8192 (default " + std::to_string(defaults.windowWidth) + "x" +
           std::to_string(defaults.windowHeight) + ")",
       [](const std::string& v, Options& o, std::string& error) {
         // "2400x1080" splits at index 4 into 2400 and 1080. The width is stored before the height
         // is checked.
         size_t x = v.find('x');
         return (x != std::string::npos && toInt(v.substr(0, x), 160, 8192, o.windowWidth) &&
                 toInt(v.substr(x + 1), 120, 8192, o.windowHeight)) ||
                fail(error, "--window takes a size in pixels such as 2400x1080, not '" + v + "'");
       }},
      {"--language", "CODE",
       "show the game in this language (en, pl, uk) unless the settings pick one (default: the system's, from "
       "LANGUAGE, LC_ALL, LC_MESSAGES or LANG; English when it has none of the game's)",
       [](const std::string& v, Options& o, std::string& error) {
         o.language = v;
         // Checks the form alone, two or three lowercase letters; whether the game has texts in
         // that language is found out once the engine has loaded them.
         return (v.size() >= 2 && v.size() <= 3 &&
                 std::all_of(v.begin(), v.end(), [](char c) { return c >= 'a' && c <= 'z'; })) ||
                fail(error, "--language takes a language code such as en, pl or uk, not '" + v + "'");
       }},
      {"--safe-area", "L,T,R,B",
       "keep every control and text this many pixels in from the window's left, top, right and bottom edges, "
       "as a phone's camera cut-out and home bar need (default 0,0,0,0)",
       [](const std::string& v, Options& o, std::string& error) {
         int parts[4] = {0, 0, 0, 0};
         size_t at = 0;
         bool ok = true;
         // For "141,0,141,63" the parts start at 0, 4, 6 and 10. The last part runs to the end of
         // the text, so a fifth number leaves a comma in it and toInt refuses it. With too few
         // commas, find gives npos and the loop stops.
         for (int i = 0; i < 4 && ok; ++i) {
           size_t end = i < 3 ? v.find(',', at) : v.size();
           ok = end != std::string::npos && toInt(v.substr(at, end - at), 0, 4096, parts[i]);
           at = end + 1;
         }
         for (int i = 0; i < 4; ++i) o.safeArea[i] = static_cast<float>(parts[i]);
         return ok || fail(error,
                           "--safe-area takes four numbers of pixels, left,top,right,bottom such as "
                           "141,0,141,63, not '" +
                               v + "'");
       }},
      {"--version", "", "print the version and the commit it was built from, then exit",
       [](const std::string&, Options& o, std::string&) { return o.version = true; }},
      {"--help", "", "print this help, then exit (-h does the same)",
       [](const std::string&, Options& o, std::string&) { return o.help = true; }},
  };
  return table;
}
}  // namespace

std::string usage() {
  std::string out = "usage: furrow [options]\n";
  for (const OptionRow& row : optionTable()) {
    std::string left = std::string("  ") + row.name + (*row.value ? std::string(" ") + row.value : "");
    // Pads the left column to 22 characters, or to two spaces past a longer entry: "  --safe-area
    // L,T,R,B" has 21, so its help starts after 23.
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    out += left + row.help + "\n";
  }
  out += "FURROW_SCENES=DIR in the environment reads the scenes from DIR; docs/cli.md has the exit statuses.\n";
  return out;
}

// Arguments are taken left to right, so an option given twice keeps its last value. Name and value
// are separate arguments; "--fps=30" matches no row and is unknown.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  const auto& table = optionTable();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The alias serves the lookup; messages quote `a`, as the user typed it.
    const std::string name = a == "-h" ? "--help" : a;
    const OptionRow* row = nullptr;
    for (const OptionRow& s : table)
      if (name == s.name) row = &s;
    if (!row) return fail(error, "unknown option '" + a + "'");
    std::string value;
    if (*row->value) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail(error, a + " needs a value");
      // `--data-dir --headless` is a forgotten value, not a folder named "--headless"; a file whose
      // name starts with '-' can still be given as ./-name. A negative number is left to the
      // option's own check.
      const std::string& next = args[i + 1];
      // "-5" and "-.5" pass on to the row, while "--x" and a lone "-" are refused here. The cast
      // is needed because isdigit is undefined for negative char values.
      if (next[0] == '-' && !(next.size() > 1 && (std::isdigit(static_cast<unsigned char>(next[1])) || next[1] == '.')))
        return fail(error, a + " needs a value, not the option '" + next + "'");
      // Advancing `i` consumes the value, so the loop does not read it again as an option.
      value = args[++i];
    }
    if (!row->take(value, o, error)) return false;
  }
  return true;
}

}  // namespace furrow::app
