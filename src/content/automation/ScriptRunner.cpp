/*
 * Each call to beforeFrame picks up where the last one stopped and runs commands back to back
 * until one needs frames to pass, fails or ends the script. Between calls, next_ and waitFrames_
 * keep the place, and the autopilot callback can hold the script back as well. Commands act on the
 * engine's input or, for pointer commands, through the UI driver; clicks, state and dumps are
 * reported as trace events.
 */
#include "content/automation/ScriptRunner.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/ui.h"
#include "game/Game.h"

namespace furrow::content {

ScriptRunner::ScriptRunner(Engine& engine, Script script) : engine_(engine), script_(std::move(script)), ui_(engine) {}

// next_ moves on before a command runs, so after Status::Error another call would go on with the
// command behind the failed one.
ScriptRunner::Status ScriptRunner::beforeFrame(std::string& error) {
  if (waitFrames_ > 0) {
    --waitFrames_;
    return Status::Running;
  }
  if (autopilotBusy_ && autopilotBusy_()) return Status::Running;
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_++];
    if (c.kind == ScriptCommand::Kind::Quit) {
      // A capture asked for just before is written after the next frame: let that frame run.
      if (engine_.capturePending()) {
        // Step back so that the next call meets this same quit again, once the capture has had its
        // frame.
        --next_;
        return Status::Running;
      }
      return Status::Done;
    }
    if (!run(c, error)) {
      error = script_.file + ":" + std::to_string(c.line) + ": " + error;
      return Status::Error;
    }
    // The frame about to run counts as the first one waited: "frames 3" leaves 2 here, two later
    // calls bring it to 0, and the fourth call runs the next command.
    if (waitFrames_ > 0) {
      --waitFrames_;
      return Status::Running;
    }
    if (autopilotBusy_ && autopilotBusy_()) return Status::Running;
  }
  // A script without a quit ends here, and it too waits for a capture still pending.
  return engine_.capturePending() ? Status::Running : Status::Done;
}

void ScriptRunner::traceClick(const std::string& target, bool ok) {
  engine_.traceEvent({{"ev", "click"}, {"target", target}, {"ok", ok}});
}

bool ScriptRunner::pointer(const ScriptCommand& c, std::string& error) {
  bool exists = false;
  Button* b = ui_.find(c.name, exists);
  if (!exists) {
    error = "no object or button '" + c.name + "' in scene '" + engine_.scene().name() + "'";
    return false;
  }
  // A button that is there but cannot be reached does not stop the script: the event says ok false
  // and the next command runs. Only a name missing from the scene is an error, for a release too.
  bool ok = false;
  switch (c.kind) {
    case ScriptCommand::Kind::Click: ok = ui_.click(b); break;
    case ScriptCommand::Kind::Press: ok = ui_.press(c.name, b); break;
    // The held pointer is looked up by the target's text, so a release must spell the target as
    // its press did.
    default: ok = ui_.release(c.name); break;
  }
  traceClick(c.name, ok);
  return true;
}

namespace {
nlohmann::json dumpObject(GameObject& o) {
  nlohmann::json j = {{"ev", "dump"},
                      {"object", o.path()},
                      {"active", o.activeSelf()},
                      {"activeInHierarchy", o.activeInHierarchy()},
                      {"tag", o.tag()}};
  Vec3 p = o.transform().position(), r = o.transform().eulerAngles();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {r.x, r.y, r.z};
  nlohmann::json comps = nlohmann::json::array();
  for (auto& c : o.components()) {
    nlohmann::json cj = {{"type", c->typeName()}, {"enabled", c->enabled()}};
    // A component without type information is still listed, with just its type name and enabled
    // flag.
    if (c->type())
      for (auto& f : c->type()->fields) f.write(*c, cj[f.name]);
    comps.push_back(cj);
  }
  j["components"] = comps;
  return j;
}
}  // namespace

bool ScriptRunner::run(const ScriptCommand& c, std::string& error) {
  using K = ScriptCommand::Kind;
  Input& in = engine_.input();
  switch (c.kind) {
    // Rounded to whole frames: 0.5 s at 60 fps is 30. A wait that rounds to 0 lets the next
    // command run before the same frame.
    case K::Wait: waitFrames_ = std::lround(c.number * engine_.config().fps); return true;
    case K::Frames: waitFrames_ = static_cast<long>(c.number); return true;
    case K::Click:
    case K::Press:
    case K::Release: return pointer(c, error);
    case K::Key: in.pressKey(c.name, c.down); return true;
    case K::Axis: in.setAxis(InputSource::Script, c.name, static_cast<float>(c.number)); return true;
    case K::Button: in.setButton(InputSource::Script, c.name, c.down); return true;
    case K::Drive:
      in.setVehicle(InputSource::Script, VehicleInput{static_cast<float>(c.number), 0, static_cast<float>(c.number2)});
      return true;
    case K::Autopilot:
      if (!autopilotStart_) {
        error = "the autopilot is not available in this build";
        return false;
      }
      return autopilotStart_(engine_, c.hasNumber ? c.number : -1, error);
    case K::State: {
      nlohmann::json j = game::runState(engine_);
      j["ev"] = "state";
      j["scene"] = engine_.scene().name();
      j["timeScale"] = engine_.time().timeScale;
      engine_.traceEvent(j);
      return true;
    }
    case K::Dump: {
      GameObject* o = engine_.scene().find(c.name);
      if (!o) o = engine_.scene().findAny(c.name);
      if (!o) {
        error = "dump: no object '" + c.name + "' in scene '" + engine_.scene().name() + "'";
        return false;
      }
      engine_.traceEvent(dumpObject(*o));
      return true;
    }
    case K::Capture:
      // Headless runs have no renderer: the request is traced as not written.
      engine_.requestCapture(c.name, 1);
      return true;
    // Not reached from beforeFrame, which handles quit itself before calling run.
    case K::Quit: return true;
  }
  return true;
}

}  // namespace furrow::content
