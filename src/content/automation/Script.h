// Scripts for headless and scripted runs: one command a line, '#' starts a comment.
//   wait SECONDS · frames N · click TARGET · press TARGET · release TARGET · key NAME down|up ·
//   axis NAME VALUE · button NAME down|up · drive THROTTLE STEER · autopilot [SECONDS] · state ·
//   dump OBJECT · capture FILE · quit
// TARGET is an object name or path, or a binding "@Component.Method" / "@Component.Method(arg)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace furrow::content {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    Click,
    Press,
    Release,
    Key,
    Axis,
    Button,
    Drive,
    Autopilot,
    State,
    Dump,
    Capture,
    Quit
  };
  Kind kind;
  int line = 0;
  std::string name;    // target, key, axis, button or object
  double number = 0;   // seconds, frames, value, throttle
  double number2 = 0;  // steer
  bool down = false;
  bool hasNumber = false;
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Parses a script; false with "FILE:LINE: what is wrong" in `error`.
bool parseScript(std::string_view text, const std::string& file, Script& out, std::string& error);

}  // namespace furrow::content
