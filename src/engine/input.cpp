/*
 * Keeps what each source last reported and merges it into one answer when asked. Axis, button and
 * vehicle values are stored per source, so one source going back to zero does not cancel another
 * that still holds. Presses and releases pile up in sets until endFrame empties them, so it has to
 * run after everything that reads them in the frame.
 */
#include "engine/input.h"

#include <cmath>

namespace furrow {

void Input::setKey(std::string_view name, bool down) {
  std::string k(name);
  bool held = keys_.count(k) > 0;
  // A repeated down for a held key changes nothing. A down and an up within one frame leave the
  // key in both pressed_ and released_.
  if (down && !held) {
    keys_.insert(k);
    pressed_.insert(k);
  } else if (!down && held) {
    keys_.erase(k);
    released_.insert(k);
  }
}

void Input::setAxis(InputSource src, std::string_view name, float value) {
  axes_[std::string(name)][src] = std::fmax(-1.0f, std::fmin(1.0f, value));
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0;
  // The value furthest from zero wins and keeps its sign: -0.8 and 0.5 read as -0.8.
  float best = 0;
  for (auto& [_, v] : it->second)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

void Input::setButton(InputSource src, std::string_view name, bool down) {
  // Has to be read before the write: a second source pressing a button that is already held is not
  // a new press.
  bool before = button(name);
  buttons_[std::string(name)][src] = down;
  if (!before && down) buttonsPressed_.insert(std::string(name));
}

bool Input::button(std::string_view name) const {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return false;
  for (auto& [_, v] : it->second)
    if (v) return true;
  return false;
}

bool Input::buttonDown(std::string_view name) const { return buttonsPressed_.count(std::string(name)) > 0; }

VehicleInput Input::vehicle() const {
  VehicleInput out;
  auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
  for (auto& [_, v] : vehicle_) {
    out.throttle = stronger(out.throttle, v.throttle);
    out.brake = std::fmax(out.brake, v.brake);
    out.steer = stronger(out.steer, v.steer);
  }
  return out;
}

void Input::pushPointer(PointerEvent e) {
  pointers_.push_back(e);
  pointer_ = e.screen;  // so that a drag pushed by a script reads like a real one
  if (e.kind == PointerEvent::Kind::Up)
    pointerAt_.erase(e.id);  // ids of scripted presses are never reused: keep only the held ones
  else
    pointerAt_[e.id] = e.screen;
}

Vec2 Input::pointerPosition(int id) const {
  auto it = pointerAt_.find(id);
  return it == pointerAt_.end() ? pointer_ : it->second;
}

void Input::endFrame() {
  pressed_.clear();
  released_.clear();
  buttonsPressed_.clear();
}

void Input::clear() { *this = Input(); }

}  // namespace furrow
