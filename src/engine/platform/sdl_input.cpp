#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/settings.h"

namespace furrow::platform {

namespace {
constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;
const Vec2 kAway{-1e6f, -1e6f};  // where held pointers are let go when input is dropped

Vec2 mousePixels(int x, int y, Vec2 drawable, Vec2 window) {
  Vec2 scale{window.x > 0 ? drawable.x / window.x : 1, window.y > 0 ? drawable.y / window.y : 1};
  return Vec2(static_cast<float>(x) * scale.x, drawable.y - static_cast<float>(y) * scale.y);
}

Vec2 fingerPixels(const SDL_TouchFingerEvent& f, Vec2 drawable) {
  return Vec2(f.x * drawable.x, (1 - f.y) * drawable.y);
}

std::string padKeyName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "PadA";
    case SDL_CONTROLLER_BUTTON_B: return "PadB";
    case SDL_CONTROLLER_BUTTON_X: return "PadX";
    case SDL_CONTROLLER_BUTTON_Y: return "PadY";
    case SDL_CONTROLLER_BUTTON_START: return "PadStart";
    case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PadRightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
    default: return "";
  }
}

float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Inside the dead zone reads 0; beyond it the value rises from 0 again, so small drift is ignored
// without a jump at the edge.
float deadZone(float v, float zone) {
  float a = std::fabs(v);
  if (a <= zone) return 0;
  return std::copysign((a - zone) / (1 - zone), v);
}
}  // namespace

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
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
  return true;
}

bool SdlInput::openSensors() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  sensorsStarted_ = true;
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  engine_.input().tiltSensor = accelerometer_ != nullptr;
  return accelerometer_ != nullptr;
}

float SdlInput::tiltSteer(const float accel[3], bool flipped) {
  // Held in landscape, turning the device like a wheel moves gravity along its long (y) axis; a
  // turn of 30 degrees is a full lock, and a few degrees either way are straight ahead.
  constexpr float kFullLock = 9.81f * 0.5f, kStraight = 0.08f;
  float steer = std::clamp(accel[1] / kFullLock, -1.0f, 1.0f);
  if (flipped) steer = -steer;
  return deadZone(steer, kStraight);
}

std::string SdlInput::keyName(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('A' + (code - SDL_SCANCODE_A)));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1)));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return "F" + std::to_string(1 + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return "0";
    case SDL_SCANCODE_LEFT: return "LeftArrow";
    case SDL_SCANCODE_RIGHT: return "RightArrow";
    case SDL_SCANCODE_UP: return "UpArrow";
    case SDL_SCANCODE_DOWN: return "DownArrow";
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_ESCAPE: return "Escape";
    case SDL_SCANCODE_AC_BACK: return "Escape";  // a phone's back button
    case SDL_SCANCODE_RETURN: return "Return";
    case SDL_SCANCODE_KP_ENTER: return "Return";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_LSHIFT: return "LeftShift";
    case SDL_SCANCODE_RSHIFT: return "RightShift";
    case SDL_SCANCODE_LCTRL: return "LeftControl";
    case SDL_SCANCODE_RCTRL: return "RightControl";
    case SDL_SCANCODE_LALT: return "LeftAlt";
    case SDL_SCANCODE_RALT: return "RightAlt";
    default: break;
  }
  const char* name = SDL_GetScancodeName(code);
  return name ? name : "";
}

void SdlInput::keyboardChanged() {
  auto held = [this](const char* a, const char* b) { return keys_.count(a) || keys_.count(b); };
  float throttle = (held("UpArrow", "W") ? 1.0f : 0.0f) - (held("DownArrow", "S") ? 1.0f : 0.0f);
  float steer = (held("RightArrow", "D") ? 1.0f : 0.0f) - (held("LeftArrow", "A") ? 1.0f : 0.0f);
  Input& in = engine_.input();
  in.setVehicle(InputSource::Keyboard, VehicleInput{throttle, keys_.count("Space") ? 1.0f : 0.0f, steer});
  in.setAxis(InputSource::Keyboard, "Horizontal", steer);
  in.setAxis(InputSource::Keyboard, "Vertical", throttle);
  in.setButton(InputSource::Keyboard, "Jump", keys_.count("Space") > 0);
  in.setButton(InputSource::Keyboard, "Punch", keys_.count("F") > 0);
}

void SdlInput::padsChanged() {
  // With several controllers, each control reads the one pushed furthest.
  Pad all;
  auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
  for (auto& [_, p] : pads_) {
    float dx = (p.right ? 1.0f : 0.0f) - (p.left ? 1.0f : 0.0f), dy = (p.up ? 1.0f : 0.0f) - (p.down ? 1.0f : 0.0f);
    all.stickX = stronger(all.stickX, stronger(deadZone(p.stickX, kStickDeadZone), dx));
    all.stickY = stronger(all.stickY, stronger(-deadZone(p.stickY, kStickDeadZone), dy));
    all.leftTrigger = std::max(all.leftTrigger, deadZone(p.leftTrigger, kTriggerDeadZone));
    all.rightTrigger = std::max(all.rightTrigger, deadZone(p.rightTrigger, kTriggerDeadZone));
    all.a |= p.a, all.b |= p.b, all.x |= p.x;
    if (p.up) all.rightTrigger = 1;
    if (p.down) all.leftTrigger = std::max(all.leftTrigger, 1.0f);
  }
  Input& in = engine_.input();
  in.setVehicle(InputSource::Controller,
                VehicleInput{all.rightTrigger - all.leftTrigger, all.b ? 1.0f : 0.0f, all.stickX});
  in.setAxis(InputSource::Controller, "Horizontal", all.stickX);
  in.setAxis(InputSource::Controller, "Vertical", all.stickY);
  in.setButton(InputSource::Controller, "Jump", all.a);
  in.setButton(InputSource::Controller, "Punch", all.x);
}

void SdlInput::pointer(int kind, int id, Vec2 at) {
  engine_.input().setPointerPosition(at);
  engine_.input().pushPointer(PointerEvent{static_cast<PointerEvent::Kind>(kind), id, at});
}

std::optional<Vec2> SdlInput::pressPosition(const SDL_Event& e, Vec2 drawable, Vec2 window) {
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
    return mousePixels(e.button.x, e.button.y, drawable, window);
  if (e.type == SDL_FINGERDOWN) return fingerPixels(e.tfinger, drawable);
  return std::nullopt;
}

void SdlInput::handle(const SDL_Event& e, Vec2 drawable, Vec2 window) {
  using Kind = PointerEvent::Kind;
  auto mouseAt = [&](int x, int y) { return mousePixels(x, y, drawable, window); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      std::string name = keyName(e.key.keysym.scancode);
      if (name.empty()) return;
      bool down = e.type == SDL_KEYDOWN;
      engine_.input().setKey(name, down);
      down ? (void)keys_.insert(name) : (void)keys_.erase(name);
      keyboardChanged();
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
      int id = e.button.button - 1;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == (mouseHeld_.count(id) > 0)) return;
      down ? (void)mouseHeld_.insert(id) : (void)mouseHeld_.erase(id);
      pointer(static_cast<int>(down ? Kind::Down : Kind::Up), id, mouseAt(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      pointer(static_cast<int>(Kind::Move), mouseHeld_.empty() ? 0 : *mouseHeld_.begin(),
              mouseAt(e.motion.x, e.motion.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 at = fingerPixels(e.tfinger, drawable);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        int id = kFirstFingerId;  // the lowest id no finger holds
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; })) ++id;
        fingers_[e.tfinger.fingerId] = id;
        pointer(static_cast<int>(Kind::Down), id, at);
      } else if (it != fingers_.end()) {
        int id = it->second;
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        pointer(static_cast<int>(e.type == SDL_FINGERUP ? Kind::Up : Kind::Move), id, at);
      }
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      pads_.erase(e.cdevice.which);
      padsChanged();
      return;
    case SDL_CONTROLLERAXISMOTION: {
      Pad& p = pads_[e.caxis.which];
      float v = axisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: p.stickX = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: p.stickY = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: p.leftTrigger = std::max(v, 0.0f); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: p.rightTrigger = std::max(v, 0.0f); break;
        default: return;
      }
      padsChanged();
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad& p = pads_[e.cbutton.which];
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // Every button is also a key ("PadA", "PadStart", ...): the HUD's shortcuts and the menus'
      // focus keys read those.
      if (std::string name = padKeyName(e.cbutton.button); !name.empty() && down != (keys_.count(name) > 0)) {
        engine_.input().setKey(name, down);
        down ? (void)keys_.insert(name) : (void)keys_.erase(name);
      }
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: p.a = down; break;
        case SDL_CONTROLLER_BUTTON_B: p.b = down; break;
        case SDL_CONTROLLER_BUTTON_X: p.x = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: p.up = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p.down = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p.left = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p.right = down; break;
        default: return;
      }
      padsChanged();
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      return;
    case SDL_SENSORUPDATE: {
      if (!accelerometer_ || e.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) return;
      float steer = 0;
      if (engine_.settings().tilt)
        steer = tiltSteer(e.sensor.data, SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED);
      engine_.input().setVehicle(InputSource::Tilt, VehicleInput{0, 0, steer});
      return;
    }
    default: return;
  }
}

void SdlInput::releaseAll() {
  for (const std::string& k : keys_) engine_.input().setKey(k, false);
  keys_.clear();
  keyboardChanged();
  for (auto& [_, p] : pads_) p = Pad{};
  padsChanged();
  for (int id : mouseHeld_) engine_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, id, kAway});
  mouseHeld_.clear();
  for (auto& [_, id] : fingers_) engine_.input().pushPointer(PointerEvent{PointerEvent::Kind::Up, id, kAway});
  fingers_.clear();
}

}  // namespace furrow::platform
