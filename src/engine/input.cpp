/*
 * Turns named key events into actions, and merges what several sources give into one vehicle input
 * and one set of virtual axes and buttons. setKey records key changes; beginFrame then works out
 * the actions and writes their feeds under InputSource::Keys, as one source among the others. A
 * source's value stays until that source writes again, and the sources are combined when a reader
 * asks. endFrame has to follow the frame's readers, since it drops the presses and releases.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
constexpr std::string_view kShift = "Shift+";

float clampUnit(float v) { return std::fmax(-1.0f, std::fmin(1.0f, v)); }
}  // namespace

int Input::listen() {
  listening_ = ++lastTicket_;
  heard_.clear();
  heardFor_ = 0;
  return listening_;
}

// The first key pressed since the last frame is the one heard; it goes out of the actions' sight.
void Input::hear() {
  if (!listening_ || pressed_.empty()) return;
  // pressed_ is sorted by name, so if W and then A go down in one frame, A is heard and W still
  // acts.
  const std::string& key = *pressed_.begin();
  heard_ = key;
  heardFor_ = std::exchange(listening_, 0);
  // Erased under both possible names, because a key already let go has no heldAs_ entry to tell
  // which was used; left in, a quick tap would still press its action.
  heldPressed_.erase(key);
  heldPressed_.erase(std::string(kShift) + key);
  if (auto as = heldAs_.find(key); as != heldAs_.end()) held_.erase(as->second);
  // A key already let go must not be marked: its next release would take setKey's early branch,
  // which leaves held_ alone, and its action would stay held.
  if (keys_.count(key)) unheard_.insert(key);
}

void Input::setKey(std::string_view name, bool down) {
  bool held = keys_.count(name) > 0;
  // A key heard while listening stays out of the actions until it is let go.
  if (!down && unheard_.count(name)) {
    unheard_.erase(unheard_.find(name));
    keys_.erase(keys_.find(name));
    heldAs_.erase(heldAs_.find(name));
    released_.emplace(name);
    return;
  }
  if (down && !held) {
    keys_.emplace(name);
    pressed_.emplace(name);
    // A press under a held Shift is "Shift+K" when some action is bound to that.
    bool shift = keys_.count("LeftShift") || keys_.count("RightShift");
    std::string as = std::string(kShift) + std::string(name);
    if (!shift || !chords_.count(as)) as = std::string(name);
    held_.insert(as);
    heldPressed_.insert(as);
    // The name is fixed at the press. K pressed as "Shift+K" and let go after Shift still releases
    // "Shift+K", whatever the Shift keys do meanwhile.
    heldAs_[std::string(name)] = std::move(as);
  } else if (!down && held) {
    keys_.erase(keys_.find(name));
    released_.emplace(name);
    auto as = heldAs_.find(name);
    if (as != heldAs_.end()) {
      held_.erase(as->second);
      heldAs_.erase(as);
    }
  }
}

void Input::setBindings(std::vector<ActionBinding> table) {
  bindings_ = std::move(table);
  chords_.clear();
  for (const ActionBinding& b : bindings_)
    for (const std::string& k : b.keys)
      if (k.rfind(kShift, 0) == 0) chords_.insert(k);
  // Makes the next beginFrame work even if no key moved, so an action newly bound to a key already
  // down becomes held.
  tableChanged_ = true;
}

void Input::setPlayerKeys(PlayerKeys keys) {
  playerKeys_ = std::move(keys);
  tableChanged_ = true;
}

const ActionBinding* Input::binding(std::string_view action) const {
  for (const ActionBinding& b : bindings_)
    if (b.action == action) return &b;
  return nullptr;
}

const std::vector<std::string>& Input::keysOf(std::string_view action) const {
  static const std::vector<std::string> none;
  const ActionBinding* b = binding(action);
  if (!b) return none;
  if (b->playerMay)
    if (auto it = playerKeys_.find(action); it != playerKeys_.end()) return it->second;
  return b->keys;
}

bool Input::actionDown(std::string_view name) const {
  return std::find(actionsPressed_.begin(), actionsPressed_.end(), name) != actionsPressed_.end();
}

bool Input::actionUp(std::string_view name) const {
  return std::find(actionsReleased_.begin(), actionsReleased_.end(), name) != actionsReleased_.end();
}

std::string_view Input::pressedBy(std::string_view action) const {
  auto it = pressedBy_.find(action);
  return it == pressedBy_.end() ? std::string_view() : std::string_view(it->second);
}

void Input::beginFrame() {
  hear();
  // Nothing went down or up and the table is the same: the actions are as they were.
  if (heldPressed_.empty() && released_.empty() && !tableChanged_) return;
  tableChanged_ = false;
  for (const ActionBinding& b : bindings_) {
    bool held = false;
    const std::string* by = nullptr;
    for (const std::string& k : keysOf(b.action)) {
      // One key is enough to hold the action: with two of its keys down, letting go of one
      // releases nothing. The key reported is the first in the list's order, not the first
      // pressed.
      held = held || held_.count(k) > 0;
      if (!by && heldPressed_.count(k)) by = &k;
    }
    bool was = actionsHeld_.count(b.action) > 0;
    // A key pressed and let go since the last frame presses the action and lets it go in this one.
    if (!was && (held || by)) {
      actionsPressed_.push_back(b.action);
      pressedBy_[b.action] = by ? *by : std::string();
    }
    if ((was || by) && !held) actionsReleased_.push_back(b.action);
    if (held)
      actionsHeld_.insert(b.action);
    else if (was)
      actionsHeld_.erase(actionsHeld_.find(b.action));
  }
  feedFromActions();
}

void Input::feedFromActions() {
  VehicleInput v;
  float horizontal = 0, vertical = 0;
  // Gathered by name first, so that of two actions sharing a button, one that is off cannot
  // overwrite one that is on.
  std::map<std::string, bool, std::less<>> held;
  for (const ActionBinding& b : bindings_) {
    const ActionFeed& f = b.feed;
    bool on = action(b.action);
    if (!f.button.empty()) held[f.button] = held[f.button] || on;
    if (!on) continue;
    // Shares add up: steering -1 and 1 cancel to 0, and two throttles of 1 make 2, cut to 1 below.
    v.throttle += f.throttle, v.brake += f.brake, v.steer += f.steer;
    horizontal += f.horizontal, vertical += f.vertical;
  }
  v.throttle = clampUnit(v.throttle), v.steer = clampUnit(v.steer);
  v.brake = std::clamp(v.brake, 0.0f, 1.0f);
  setVehicle(InputSource::Keys, v);
  setAxis(InputSource::Keys, "Horizontal", horizontal);
  setAxis(InputSource::Keys, "Vertical", vertical);
  for (auto& [name, down] : held) setButton(InputSource::Keys, name, down);
}

void Input::setAxis(InputSource src, std::string_view name, float value) {
  axes_[std::string(name)][src] = clampUnit(value);
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0;
  // The largest size wins with its sign: 0.4 and -0.7 give -0.7. On a tie the source earlier in
  // InputSource wins.
  float best = 0;
  for (auto& [_, v] : it->second)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

void Input::setButton(InputSource src, std::string_view name, bool down) {
  // Read across the sources before the write, so a second source pressing a button already down
  // makes no new press.
  bool before = button(name);
  buttons_[std::string(name)][src] = down;
  if (!before && down) buttonsPressed_.emplace(name);
}

bool Input::button(std::string_view name) const {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return false;
  for (auto& [_, v] : it->second)
    if (v) return true;
  return false;
}

bool Input::buttonDown(std::string_view name) const { return buttonsPressed_.count(name) > 0; }

VehicleInput Input::vehicleFrom(InputSource src) const {
  auto it = vehicle_.find(src);
  return it == vehicle_.end() ? VehicleInput{} : it->second;
}

VehicleInput Input::vehicle() const {
  VehicleInput out;
  auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
  for (auto& [src, v] : vehicle_) {
    // Scaled before it is compared: at sensitivity 1.5, 0.6 counts as 0.9 and 0.8 as 1. Script and
    // Autopilot steer unscaled.
    float steer = v.steer;
    if (src == InputSource::Keys || src == InputSource::Screen || src == InputSource::Controller)
      steer = clampUnit(steer * steerSensitivity);
    else if (src == InputSource::Tilt)
      steer = clampUnit(steer * tiltSensitivity);
    out.throttle = stronger(out.throttle, v.throttle);
    out.brake = std::fmax(out.brake, v.brake);
    out.steer = stronger(out.steer, steer);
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

// Held keys, source values and queued pointers outlast the frame. If heldPressed_ did too, a
// tapped key would press its action again next frame.
void Input::endFrame() {
  pressed_.clear();
  released_.clear();
  heldPressed_.clear();
  actionsPressed_.clear();
  actionsReleased_.clear();
  pressedBy_.clear();
  buttonsPressed_.clear();
}

}  // namespace furrow
