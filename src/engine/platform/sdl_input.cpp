/*
 * Turns SDL events into calls on the engine's Input. handle() sorts them by type: keyboard keys
 * and controller buttons meet in key(), which passes on only real changes, while mouse and fingers
 * go out through pointer() under small ids. Axis values are stored raw per controller, and
 * padsChanged() merges them anew after each change. Because releaseAll() also empties the records
 * of what is held, a release that the device reports afterwards finds nothing to let go and is not
 * passed on twice.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/keys.h"
#include "engine/settings.h"

namespace furrow::platform {

namespace {
constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;
const Vec2 kAway{-1e6f, -1e6f};  // where held pointers are let go when input is dropped

// The engine's table numbers keys as SDL does and controller buttons in SDL's order.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_UP == 82 && SDL_SCANCODE_LSHIFT == 225);
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
              SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start) &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::Right));

// Scales from window units to drawable pixels and turns y to count from the bottom. With an
// 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1100). A window side of 0 gives
// scale 1 instead of a division by zero.
Vec2 mousePixels(int x, int y, Vec2 drawable, Vec2 window) {
  Vec2 scale{window.x > 0 ? drawable.x / window.x : 1, window.y > 0 ? drawable.y / window.y : 1};
  return Vec2(static_cast<float>(x) * scale.x, drawable.y - static_cast<float>(y) * scale.y);
}

// SDL gives finger positions as fractions of the window from the top left, so no window size is
// needed; y 0.25 on a 1200 pixel drawable is 900 from the bottom.
Vec2 fingerPixels(const SDL_TouchFingerEvent& f, Vec2 drawable) {
  return Vec2(f.x * drawable.x, (1 - f.y) * drawable.y);
}

// Sint16 reaches -32768, which would come out just past -1 without the clamp.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Inside the dead zone reads 0; beyond it the value rises from 0 again, so small drift is ignored
// without a jump at the edge.
float deadZone(float v, float zone) {
  float a = std::fabs(v);
  if (a <= zone) return 0;
  // With a zone of 0.15, 0.575 gives 0.425 / 0.85 = 0.5 and a full push still gives 1; copysign
  // puts the direction back.
  return std::copysign((a - zone) / (1 - zone), v);
}
}  // namespace

// Devices are closed before the subsystem they belong to is quit, and only a subsystem that was
// started here is quit.
SdlInput::~SdlInput() {
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (sensorsStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  for (auto& [_, c] : controllers_) SDL_GameControllerClose(c);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::openControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  controllersStarted_ = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controllerAdded(i);
  return true;
}

bool SdlInput::openSensors() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  sensorsStarted_ = true;
  // Stops at the first accelerometer that opens; if opening one fails, the pointer stays null and
  // the search goes on.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  engine_.input().tiltSensor = accelerometer_ != nullptr;
  return accelerometer_ != nullptr;
}

float SdlInput::tiltSteer(const float accel[3], bool flipped) {
  // Held in landscape, turning the device like a wheel moves gravity along its long (y) axis; a
  // turn of 30 degrees is a full lock, and a few degrees either way are straight ahead.
  constexpr float kFullLock = 9.81f * 0.5f, kStraight = 0.08f;
  // A reading of 2.45 on the y axis is about half lock, 0.5, which the dead zone below turns into
  // about 0.46.
  float steer = std::clamp(accel[1] / kFullLock, -1.0f, 1.0f);
  if (flipped) steer = -steer;
  return deadZone(steer, kStraight);
}

void SdlInput::feedTilt(Engine& engine, const float accel[3], bool flipped) {
  // With tilt steering off a steer of 0 is still sent, so the last lean is replaced at the next
  // reading after the setting changes.
  float steer = engine.settings().tilt ? tiltSteer(accel, flipped) : 0;
  engine.input().setVehicle(InputSource::Tilt, VehicleInput{0, 0, steer});
}

std::string SdlInput::keyName(SDL_Scancode code) { return std::string(keyNameOf(static_cast<int>(code))); }

std::optional<Vec2> SdlInput::pressPosition(const SDL_Event& e, Vec2 drawable, Vec2 window) {
  // SDL can also report a touch as a mouse press; that copy is skipped because the finger event
  // gives the position.
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
    return mousePixels(e.button.x, e.button.y, drawable, window);
  if (e.type == SDL_FINGERDOWN) return fingerPixels(e.tfinger, drawable);
  return std::nullopt;
}

void SdlInput::handle(const SDL_Event& e, Vec2 drawable, Vec2 window) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyboard(e.key); return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: mouse(e, drawable, window); return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: finger(e.tfinger, e.type, drawable); return;
    case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); return;
    case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: padButton(e.cbutton); return;
    case SDL_SENSORUPDATE: tilt(e.sensor); return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      return;
    default: return;
  }
}

void SdlInput::key(const std::string& name, bool down) {
  // A press of a held name or a release of one not held ends here, so Input hears of each change
  // once.
  if (down == (keys_.count(name) > 0)) return;
  // insert and erase return different types; the casts to void let both stand in one conditional.
  down ? (void)keys_.insert(name) : (void)keys_.erase(name);
  engine_.input().setKey(name, down);
}

void SdlInput::keyboard(const SDL_KeyboardEvent& e) {
  // key() would drop most repeats anyway, but after releaseAll() a key still held down would be
  // pressed again by its next repeat.
  if (e.repeat) return;
  std::string name = keyName(e.keysym.scancode);
  if (!name.empty()) key(name, e.type == SDL_KEYDOWN);
}

void SdlInput::mouse(const SDL_Event& e, Vec2 drawable, Vec2 window) {
  using Kind = PointerEvent::Kind;
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    // A move carries the lowest held button's id, or 0 with none held: with 1 and 2 down it is 1.
    pointer(static_cast<int>(Kind::Move), mouseHeld_.empty() ? 0 : *mouseHeld_.begin(),
            mousePixels(e.motion.x, e.motion.y, drawable, window));
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
  // SDL counts buttons from 1 (left), the engine's pointer ids from 0.
  int id = e.button.button - 1;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (down == (mouseHeld_.count(id) > 0)) return;
  down ? (void)mouseHeld_.insert(id) : (void)mouseHeld_.erase(id);
  pointer(static_cast<int>(down ? Kind::Down : Kind::Up), id, mousePixels(e.button.x, e.button.y, drawable, window));
}

void SdlInput::finger(const SDL_TouchFingerEvent& f, Uint32 type, Vec2 drawable) {
  using Kind = PointerEvent::Kind;
  Vec2 at = fingerPixels(f, drawable);
  auto it = fingers_.find(f.fingerId);
  if (type == SDL_FINGERDOWN) {
    if (it != fingers_.end()) return;
    // With 10 and 11 touching, lifting 10 frees it, and the next finger down gets 10 again, not
    // 12.
    int id = kFirstFingerId;  // the lowest id no finger holds
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& held) { return held.second == id; })) ++id;
    fingers_[f.fingerId] = id;
    pointer(static_cast<int>(Kind::Down), id, at);
  } else if (it != fingers_.end()) {
    // Copied out first, as the erase below ends the iterator. A finger without an entry, such as
    // one dropped by releaseAll(), is ignored until it touches again.
    int id = it->second;
    if (type == SDL_FINGERUP) fingers_.erase(it);
    pointer(static_cast<int>(type == SDL_FINGERUP ? Kind::Up : Kind::Move), id, at);
  }
}

// The added event carries a device index, but the later events name the controller by its instance
// id, so the map is keyed by that id.
void SdlInput::controllerAdded(int deviceIndex) {
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex))
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

void SdlInput::controllerRemoved(SDL_JoystickID which) {
  if (auto it = controllers_.find(which); it != controllers_.end()) {
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
  }
  // What it held is let go: its buttons, then its sticks and triggers.
  std::set<std::string> held = std::move(padKeys_[which]);
  // Erased before the search below, so that the removed controller no longer counts as a holder.
  padKeys_.erase(which);
  for (const std::string& name : held) {
    bool other = std::any_of(padKeys_.begin(), padKeys_.end(), [&](auto& p) { return p.second.count(name) > 0; });
    if (!other) key(name, false);
  }
  // Without its entry, the merge falls back to the remaining controllers, or to 0 if there are
  // none.
  pads_.erase(which);
  padsChanged();
}

void SdlInput::padAxis(const SDL_ControllerAxisEvent& e) {
  Pad& p = pads_[e.which];
  float v = axisValue(e.value);
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: p.stickX = v; break;
    case SDL_CONTROLLER_AXIS_LEFTY: p.stickY = v; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: p.leftTrigger = std::max(v, 0.0f); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: p.rightTrigger = std::max(v, 0.0f); break;
    default: return;
  }
  padsChanged();
}

void SdlInput::padButton(const SDL_ControllerButtonEvent& e) {
  // Keeps the cast to PadButton within the table.
  if (e.button >= static_cast<int>(PadButton::Count)) return;
  std::string name(padButtonName(static_cast<PadButton>(e.button)));
  if (name.empty()) return;
  std::set<std::string>& mine = padKeys_[e.which];
  e.type == SDL_CONTROLLERBUTTONDOWN ? (void)mine.insert(name) : (void)mine.erase(name);
  // With several controllers a button is held while any of them holds it.
  bool any = std::any_of(padKeys_.begin(), padKeys_.end(), [&](auto& p) { return p.second.count(name) > 0; });
  // If two controllers hold A and one lets go, this passes true again and key() ignores it; only
  // the last release gets through.
  key(name, any);
}

void SdlInput::padsChanged() {
  // With several controllers, each control reads the one pushed furthest.
  Pad all;
  // Compares by size and keeps the sign: -0.9 beats 0.4. On a tie the earlier controller stays.
  auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
  for (auto& [_, p] : pads_) {
    all.stickX = stronger(all.stickX, deadZone(p.stickX, kStickDeadZone));
    // SDL's stick y grows downwards; negated, pushing up is positive.
    all.stickY = stronger(all.stickY, -deadZone(p.stickY, kStickDeadZone));
    all.leftTrigger = std::max(all.leftTrigger, deadZone(p.leftTrigger, kTriggerDeadZone));
    all.rightTrigger = std::max(all.rightTrigger, deadZone(p.rightTrigger, kTriggerDeadZone));
  }
  Input& in = engine_.input();
  // The triggers work against each other: right 1 and left 0.25 drive at 0.75, and both fully
  // pulled cancel out.
  in.setVehicle(InputSource::Controller, VehicleInput{all.rightTrigger - all.leftTrigger, 0, all.stickX});
  in.setAxis(InputSource::Controller, "Horizontal", all.stickX);
  in.setAxis(InputSource::Controller, "Vertical", all.stickY);
}

void SdlInput::tilt(const SDL_SensorEvent& e) {
  if (!accelerometer_ || e.which != SDL_SensorGetInstanceID(accelerometer_)) return;
  // The orientation is asked for at each reading, so turning the device the other way round in
  // play keeps the steering the right way.
  feedTilt(engine_, e.data, SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED);
}

void SdlInput::pointer(int kind, int id, Vec2 at) {
  // The position is set before the event is queued.
  engine_.input().setPointerPosition(at);
  engine_.input().pushPointer(PointerEvent{static_cast<PointerEvent::Kind>(kind), id, at});
}

void SdlInput::releaseAll() {
  // Walks a copy, because key() erases from keys_ as it goes.
  for (const std::string& k : std::set<std::string>(keys_)) key(k, false);
  padKeys_.clear();
  // The entries stay but read 0, so a stick still pushed counts again only from its next axis
  // event.
  for (auto& [_, p] : pads_) p = Pad{};
  padsChanged();
  // Pushed directly rather than through pointer(), which would also move the pointer position to
  // kAway.
  for (int id : mouseHeld_) engine_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, id, kAway});
  mouseHeld_.clear();
  for (auto& [_, id] : fingers_) engine_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, id, kAway});
  fingers_.clear();
}

}  // namespace furrow::platform
