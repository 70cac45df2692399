// Runs a script against an engine, one step before each frame, through the same input paths as a
// player: pointer events for the UI, keys, virtual axes and buttons, the vehicle input.
#pragma once

#include <functional>
#include <string>

#include "content/automation/Script.h"
#include "content/automation/UiDriver.h"
#include "engine/engine.h"

namespace furrow::content {

class ScriptRunner {
 public:
  enum class Status { Running, Done, Error };
  // Plays for `seconds` (or until the level ends when negative); returns false if it cannot.
  using AutopilotStart = std::function<bool(Engine&, double seconds, std::string& error)>;
  // True while an autopilot run that the script started is still going.
  using AutopilotBusy = std::function<bool()>;

  ScriptRunner(Engine& engine, Script script);
  void setAutopilot(AutopilotStart start, AutopilotBusy busy) {
    autopilotStart_ = std::move(start);
    autopilotBusy_ = std::move(busy);
  }

  // Runs the commands due before the next frame; `error` says what failed and where.
  Status beforeFrame(std::string& error);

 private:
  bool run(const ScriptCommand& c, std::string& error);
  bool pointer(const ScriptCommand& c, std::string& error);
  void traceClick(const std::string& target, bool ok);

  Engine& engine_;
  Script script_;
  size_t next_ = 0;
  long waitFrames_ = 0;
  UiDriver ui_;
  AutopilotStart autopilotStart_;
  AutopilotBusy autopilotBusy_;
};

}  // namespace furrow::content
