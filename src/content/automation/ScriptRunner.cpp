#include "content/automation/ScriptRunner.h"

#include <cmath>

#include "game/Game.h"

namespace furrow::content {

ScriptRunner::ScriptRunner(Engine& engine, Script script) : engine_(engine), script_(std::move(script)) {}

ScriptRunner::Status ScriptRunner::beforeFrame(std::string& error) {
  if (waitFrames_ > 0) {
    --waitFrames_;
    return Status::Running;
  }
  if (autopilotBusy_ && autopilotBusy_()) return Status::Running;
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_++];
    if (c.kind == ScriptCommand::Kind::Quit) return Status::Done;
    if (!run(c, error)) {
      error = script_.file + ":" + std::to_string(c.line) + ": " + error;
      return Status::Error;
    }
    if (waitFrames_ > 0) {
      --waitFrames_;
      return Status::Running;
    }
    if (autopilotBusy_ && autopilotBusy_()) return Status::Running;
  }
  return Status::Done;
}

void ScriptRunner::traceClick(const std::string& target, bool ok) {
  engine_.traceEvent({{"ev", "click"}, {"target", target}, {"ok", ok}});
}

Button* ScriptRunner::resolveButton(const std::string& target, bool& exists) {
  Scene& scene = engine_.scene();
  exists = false;
  if (!target.empty() && target[0] == '@') {
    Button* fallback = nullptr;
    for (Button* b : scene.findComponents<Button>())
      for (auto& binding : b->onClick)
        if (binding.label() == target) {
          exists = true;
          if (b->isActiveAndEnabled() && b->interactable) return b;
          if (!fallback) fallback = b;
        }
    return fallback;
  }
  GameObject* o = scene.find(target);
  if (!o) o = scene.findAny(target);
  if (!o) return nullptr;
  exists = true;
  return o->getComponent<Button>();
}

bool ScriptRunner::pointerAt(const ScriptCommand& c, bool down, bool up, std::string& error) {
  bool exists = false;
  Button* b = resolveButton(c.name, exists);
  if (!exists) {
    error = "no object or button '" + c.name + "' in scene '" + engine_.scene().name() + "'";
    return false;
  }
  if (up && !down) {  // release: let go of what the script pressed
    auto it = held_.find(c.name);
    if (it == held_.end()) {
      traceClick(c.name, false);
      return true;
    }
    Vec2 at = b && b->getComponent<RectTransform>() ? b->getComponent<RectTransform>()->screenRect(engine_.ui().screen()).center()
                                                     : engine_.input().pointerPosition();
    engine_.input().pushPointer({PointerEvent::Kind::Up, it->second, at});
    held_.erase(it);
    traceClick(c.name, true);
    return true;
  }
  auto* rect = b ? b->getComponent<RectTransform>() : nullptr;
  bool usable = b && rect && b->isActiveAndEnabled() && b->interactable;
  Vec2 at{0, 0};
  if (usable) {
    at = rect->screenRect(engine_.ui().screen()).center();
    Image* hit = engine_.ui().hitTest(engine_.scene(), at);
    usable = hit && hit->gameObject().getComponentInParent<Button>() == b;
  }
  traceClick(c.name, usable);
  if (!usable) return true;
  int id = nextPointer_++;
  engine_.input().pushPointer({PointerEvent::Kind::Down, id, at});
  if (up)
    engine_.input().pushPointer({PointerEvent::Kind::Up, id, at});
  else
    held_[c.name] = id;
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
    if (c->type())
      for (auto& f : c->type()->fields) cj[f.name] = f.write(*c);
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
    case K::Wait:
      waitFrames_ = std::lround(c.number * engine_.config().fps);
      return true;
    case K::Frames:
      waitFrames_ = static_cast<long>(c.number);
      return true;
    case K::Click: return pointerAt(c, true, true, error);
    case K::Press: return pointerAt(c, true, false, error);
    case K::Release: return pointerAt(c, false, true, error);
    case K::Key: in.setKey(c.name, c.down); return true;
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
      nlohmann::json j = game::runState();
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
    case K::Quit: return true;
  }
  return true;
}

}  // namespace furrow::content
