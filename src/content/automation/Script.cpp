/*
 * Turns the text of an automation script into a list of commands, one for each line that isn't
 * blank or only a comment. A line is stripped of its comment, split into words, matched to a
 * command kind by its first word, and then checked by that kind's own rules before it joins the
 * list. Parsing stops at the first bad line with a message giving file and line number, so one run
 * reports one mistake. Nothing is executed here, and whether a named target exists isn't checked
 * either.
 */
#include "content/automation/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/files.h"
#include "engine/ui.h"

namespace furrow::content {

namespace {

// Accepts a word only if strtod consumes all of it, so "3s" fails while "1e3" gives 1000. The
// finite check turns away "inf", "nan" and overflows such as "1e999". `out` may be overwritten
// even when the result is false.
bool toNumber(const std::string& word, double& out) {
  if (word.empty() || word.size() > 64) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

// Splits a line into words; a TARGET may contain spaces ("Main Camera"), so commands taking one
// read the rest of the line.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The same white space that splits words (a line of only a vertical tab or form feed is blank).
constexpr const char* kSpace = " \t\n\v\f\r";

// Text of nothing but white space has no first character to keep, so it gives an empty string.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(kSpace);
  size_t e = s.find_last_not_of(kSpace);
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// On failure `out` still holds the commands from the lines before the bad one, so check the result
// before using it. `error` is written only on failure.
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
  using K = ScriptCommand::Kind;
  static const std::map<std::string, K> kinds = {
      {"wait", K::Wait},           {"frames", K::Frames},   {"click", K::Click},
      {"press", K::Press},         {"release", K::Release}, {"key", K::Key},
      {"axis", K::Axis},           {"button", K::Button},   {"drive", K::Drive},
      {"autopilot", K::Autopilot}, {"state", K::State},     {"dump", K::Dump},
      {"capture", K::Capture},     {"quit", K::Quit}};
  out.file = file;
  out.commands.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  // Returns false every time, so a check can report and leave in one statement. It captures by
  // reference to pick up the current `lineNo`.
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (raw.size() > 4096) return fail("line too long");
    // A '#' starts a comment anywhere in the line, so a target name can't contain one. The length
    // limit above counts the comment too.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::string line = trim(raw);
    if (line.empty()) continue;
    auto w = words(line);
    auto it = kinds.find(w[0]);
    if (it == kinds.end()) return fail("unknown command '" + w[0] + "'");
    ScriptCommand c{it->second, lineNo};
    // Taken from the line rather than rejoined from `w`, so spacing inside a target survives:
    // "click Main  Camera" keeps both spaces.
    std::string rest = trim(line.substr(w[0].size()));
    auto needWords = [&](size_t n, const char* usage) {
      return w.size() == n + 1 ? true : fail(std::string("usage: ") + usage);
    };
    auto upDown = [&](const std::string& s) -> bool {
      // The comma stores the direction and then yields true; the result says whether the word was
      // valid, not which way it went.
      if (s == "down") return c.down = true, true;
      if (s == "up") return c.down = false, true;
      return fail("expected 'down' or 'up', not '" + s + "'");
    };
    switch (c.kind) {
      case K::Wait:
        if (!needWords(1, "wait SECONDS")) return false;
        if (!toNumber(w[1], c.number) || c.number < 0 || c.number > 1e6)
          return fail("wait: '" + w[1] + "' is not a number of seconds");
        break;
      case K::Frames:
        if (!needWords(1, "frames N")) return false;
        // The floor comparison refuses fractions: 2.5 fails, 3 passes.
        if (!toNumber(w[1], c.number) || c.number < 0 || c.number > 1e8 || c.number != std::floor(c.number))
          return fail("frames: '" + w[1] + "' is not a whole number of frames");
        break;
      case K::Click:
      case K::Press:
      case K::Release:
      case K::Dump:
        if (rest.empty()) return fail(w[0] + ": name a target");
        c.name = rest;
        break;
      case K::Key:
      case K::Button:
        if (!needWords(2, w[0] == "key" ? "key NAME down|up" : "button NAME down|up")) return false;
        c.name = w[1];
        if (!upDown(w[2])) return false;
        break;
      case K::Axis:
        if (!needWords(2, "axis NAME VALUE")) return false;
        c.name = w[1];
        if (!toNumber(w[2], c.number) || std::fabs(c.number) > 1)
          return fail("axis: value must be a number from -1 to 1");
        break;
      case K::Drive:
        if (!needWords(2, "drive THROTTLE STEER")) return false;
        if (!toNumber(w[1], c.number) || std::fabs(c.number) > 1 || !toNumber(w[2], c.number2) ||
            std::fabs(c.number2) > 1)
          return fail("drive: throttle and steer must be numbers from -1 to 1");
        break;
      case K::Autopilot:
        if (w.size() > 2) return fail("usage: autopilot [SECONDS]");
        if (w.size() == 2) {
          if (!toNumber(w[1], c.number) || c.number < 0 || c.number > 1e6)
            return fail("autopilot: '" + w[1] + "' is not a number of seconds");
          // Tells "autopilot 0" apart from a bare "autopilot", which leaves the number unset.
          c.hasNumber = true;
        }
        break;
      case K::Capture:
        if (!needWords(1, "capture FILE")) return false;
        // The size test refuses a bare ".png", and the extension must be lower case.
        if (w[1].find('/') != std::string::npos || w[1].find('\\') != std::string::npos ||
            w[1].find("..") != std::string::npos || !w[1].ends_with(".png") || w[1].size() <= 4)
          return fail("capture: '" + printable(w[1], 60) +
                      "' must be a plain file name ending in .png (it is written in the data folder)");
        // The picture would replace the file of that name: progress, settings, a player's capture.
        if (DataFolder::ownedName(w[1]))
          return fail("capture: '" + w[1] + "' is one of the game's own files; choose another name");
        c.name = w[1];
        break;
      case K::State:
      case K::Quit:
        if (w.size() != 1) return fail(w[0] + " takes nothing after it");
        break;
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

}  // namespace furrow::content
