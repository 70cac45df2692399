/*
 * Turns the argument list into an Options in one left-to-right pass, stopping at the first
 * argument it can't accept. Options that take a value fetch it through one shared lambda, which
 * also moves the loop past it; numbers then go through a range check. On false, `error` holds the
 * message and the options read before the bad one stay set, so the caller should drop the result.
 */
#include "Options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace furrow::app {

const char* usage() {
  return "usage: furrow [--headless] [--fps N] [--data-dir DIR] [--scene NAME] [--level N]\n"
         "              [--script FILE] [--trace FILE] [--autoplay] [--max-seconds S]\n"
         "              [--window WxH]\n";
}

namespace {
bool toInt(const std::string& s, int lo, int hi, int& out) {
  // Nine characters reach at most 999999999, which fits a 32-bit long and int, so strtol can't
  // overflow here.
  if (s.empty() || s.size() > 9) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // strtol stops at the first character it can't use: "30x" leaves `end` at the x, and "abc"
  // leaves it at the start.
  if (end != s.c_str() + s.size() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      // `--data-dir --headless` is a forgotten value, not a folder named "--headless"; a file whose
      // name starts with '-' can still be given as ./-name. A negative number is left to the
      // option's own check.
      const std::string& next = args[i + 1];
      // "-5" and "-.5" pass, so --fps -5 gets the range message instead of this one.
      if (next[0] == '-' &&
          !(next.size() > 1 && (std::isdigit(static_cast<unsigned char>(next[1])) || next[1] == '.'))) {
        error = a + " needs a value, not the option '" + next + "'";
        return false;
      }
      // Advances the loop's own index, so the value is not read as an option on the next pass.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help still fails.
      o.help = true;
    } else if (a == "--fps") {
      if (!value(v)) return false;
      // The comma operator sets the message, then returns false.
      if (!toInt(v, kMinFps, kMaxFps, o.fps))
        return error = "--fps takes a whole number from " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps) +
                       ", not '" + v + "'",
               false;
    } else if (a == "--level") {
      if (!value(v)) return false;
      // 0 is refused because Options keeps it for "no level given".
      if (!toInt(v, 1, 10, o.level)) return error = "--level takes a level number from 1 to 10, not '" + v + "'", false;
    } else if (a == "--max-seconds") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.maxSeconds = std::strtod(v.c_str(), &end);
      // strtod also accepts "inf" and "nan", hence the finite check. Negatives are refused because
      // a negative maxSeconds means no limit.
      if (end != v.c_str() + v.size() || !std::isfinite(o.maxSeconds) || o.maxSeconds < 0)
        return error = "--max-seconds takes a number of seconds, not '" + v + "'", false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      // "2400x1080" splits at index 4 into "2400" and "1080"; "2400x" leaves an empty height,
      // which toInt refuses.
      if (x == std::string::npos || !toInt(v.substr(0, x), 160, 8192, o.windowWidth) ||
          !toInt(v.substr(x + 1), 120, 8192, o.windowHeight))
        return error = "--window takes a size in pixels such as 2400x1080, not '" + v + "'", false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      auto x = v.find('x');
      if (x == std::string::npos || !toInt(v.substr(0, x), 160, 8192, o.windowWidth) ||
          !toInt(v.substr(x + 1), 120, 8192, o.windowHeight))
        return error = "--window takes a size in pixels as WIDTHxHEIGHT (160x120 to 8192x8192), not '" + v + "'", false;
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else {
      // Bare words land here too, as there are no positional arguments.
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace furrow::app
