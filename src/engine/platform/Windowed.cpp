/*
 * Runs the game in a window: loads the settings, opens the window, renderer, sound and input, then
 * loops until a quit event, a time limit or the caller's hook ends it. Each pass takes one time
 * stamp, drains the events (window first, then the ad overlay, then the game's input), runs an
 * engine frame, updates the overlay, saves changed settings and swaps. While the loop runs, the
 * live settings are the engine's volumes and some static fields, which are compared with the last
 * saved copy.
 */
#include "engine/platform/Windowed.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/AdOverlay.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/Window.h"
#include "engine/settings.h"
#include "engine/systems.h"
#include "engine/ui.h"

namespace furrow::platform {

namespace {
constexpr double kLongestFrame = 0.1;
// Without a display to wait for, the loop keeps to this rate rather than spinning.
constexpr double kShortestFrame = 1.0 / 60;

// The counter's zero point is arbitrary, so only differences between two calls mean anything.
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

Vec2 windowSize(const Window& w) {
  int x = 0, y = 0;
  SDL_GetWindowSize(w.sdl(), &x, &y);
  return Vec2(static_cast<float>(x), static_cast<float>(y));
}

// The engine's systems for the length of a run; detached again however the run ends.
struct Attach {
  Engine& engine;
  Attach(Engine& e, RenderSystem* r, Platform* p, AudioDevice* a) : engine(e) {
    engine.setRenderer(r);
    engine.setPlatform(p);
    engine.audio().setDevice(a);
  }
  ~Attach() {
    engine.setRenderer(nullptr);
    engine.setPlatform(nullptr);
    engine.audio().setDevice(nullptr);
  }
};

// saveIfChanged reads these same places back, so they must hold the loaded settings before the
// loop starts.
void applySettings(const Settings& s, Engine& engine, GlRenderer& renderer) {
  engine.audio().setVolumes(s.musicVolume, s.effectsVolume);
  renderer.setQuality(s.quality);
  Settings::chosenQuality = s.quality;
  VehicleController::steeringWheel = s.steering == SteeringMode::Wheel;
  VehicleController::tiltSteering = s.tilt;
}
}  // namespace

int runWindowed(Engine& engine, const WindowedOptions& options, const std::function<bool()>& beforeFrame) {
  Log& log = engine.log();
  const std::string& dataDir = engine.config().dataDir;
  Settings settings = Settings::load(dataDir, log);

  Window window;
  WindowConfig wc;
  wc.title = options.title;
  wc.width = options.width;
  wc.height = options.height;
  wc.fullscreen = options.fullscreen;
  // The sample count is set when the window opens; a later quality change reaches only the
  // renderer.
  wc.multisample = settings.quality == GraphicsQuality::High ? 4 : 0;
  std::string error;
  if (!window.open(wc, error)) {
    log.error("WINDOW: " + error +
              " (a machine without a display can run with SDL_VIDEODRIVER=offscreen, or "
              "--headless)");
    return 1;
  }
  GlRenderer renderer(engine);
  if (!renderer.init(error)) {
    log.error(error);
    return 1;
  }
  SdlPlatform platform(log);
  SdlAudio audio(engine);
  bool sound = audio.open(error);
  if (!sound) log.warning("AUDIO: " + error + "; the game runs without sound");
  SdlInput input(engine);
  if (!input.openControllers()) log.warning(std::string("INPUT: no game controllers: ") + SDL_GetError());
  input.openSensors();
  AdOverlay overlay(engine);
  applySettings(settings, engine, renderer);
  // Declared after the systems it attaches so that it is destroyed first: the engine drops its
  // pointers while the renderer, platform and audio still exist. Without sound the device is null.
  Attach attached(engine, &renderer, &platform, sound ? &audio : nullptr);

  double now = secondsNow(), last = now, start = now;
  renderer.setOverlay([&overlay, &now](UiPainter& p, Vec2 screen) { overlay.paint(p, screen, now); });
  // A volume slider moves the volumes every frame it is dragged; they are written once they have
  // stood still for a moment (and when the loop ends), not on every frame of the drag.
  constexpr double kVolumesSettle = 0.3;
  float musicSeen = engine.audio().musicVolume(), effectsSeen = engine.audio().effectsVolume();
  double volumesMovedAt = now;
  // Starts from the saved settings and leaves the old volumes in place until the sliders settle,
  // so a drag alone makes no difference to save. A volume last moved at 10.0 s is written by the
  // first frame at or after 10.3 s, or when the loop ends.
  auto saveIfChanged = [&](bool ending) {
    Settings changed = settings;
    changed.steering = VehicleController::steeringWheel ? SteeringMode::Wheel : SteeringMode::Arrows;
    changed.tilt = VehicleController::tiltSteering;
    changed.quality = Settings::chosenQuality;
    if (engine.audio().musicVolume() != musicSeen || engine.audio().effectsVolume() != effectsSeen) {
      musicSeen = engine.audio().musicVolume();
      effectsSeen = engine.audio().effectsVolume();
      volumesMovedAt = now;
    }
    if (ending || now - volumesMovedAt >= kVolumesSettle) {
      changed.musicVolume = musicSeen;
      changed.effectsVolume = effectsSeen;
    }
    if (!(changed == settings)) {
      // Taken over before the save, so a failed write warns once for this change instead of on
      // every frame.
      settings = changed;
      renderer.setQuality(settings.quality);
      if (!settings.save(dataDir, error)) log.warning("SETTINGS: cannot save the settings: " + error);
    }
  };
  bool running = true;
  while (running) {
    now = secondsNow();
    Vec2 drawable = window.size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (window.handle(e)) continue;
      // The ad placeholder sees presses and keys first; while it is up the game gets none.
      Vec2 size = windowSize(window);
      if (auto at = SdlInput::pressPosition(e, drawable, size))
        if (overlay.handlePointer(PointerEvent{PointerEvent::Kind::Down, 0, *at}, drawable, now)) continue;
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
        if (overlay.handleKey(SdlInput::keyName(e.key.keysym.scancode), e.type == SDL_KEYDOWN, now)) continue;
      // Other events are swallowed while an ad is up; window events still reach the input.
      if (overlay.showing() && e.type != SDL_WINDOWEVENT) continue;
      input.handle(e, drawable, size);
    }
    if (!running) break;
    if (options.closeAdsWhenAllowed && overlay.closable(now)) {
      Rect close = overlay.closeButton(drawable);
      overlay.handlePointer(PointerEvent{PointerEvent::Kind::Down, 0, close.center()}, drawable, now);
    }
    engine.ui().setScreen(drawable);
    renderer.setViewport(drawable);
    if (beforeFrame && !beforeFrame()) break;

    bool wasShowing = overlay.showing();
    // A 2 s stall advances the game by only 0.1 s.
    engine.frame(static_cast<float>(std::clamp(now - last, 0.0, kLongestFrame)));
    last = now;
    overlay.update(now);
    // Key releases are swallowed while the ad is up, so a key held when it appears would otherwise
    // stay held.
    if (overlay.showing() && !wasShowing) input.releaseAll();

    saveIfChanged(false);
    window.swap();
    // If the frame took 5 ms of its 16.7, the delay is 11 ms: the fraction is cut off, and a
    // millisecond or less is not slept.
    if (!window.vsync())
      if (double spare = kShortestFrame - (secondsNow() - now); spare > 0.001)
        SDL_Delay(static_cast<Uint32>(spare * 1000));
    // A negative limit means none; 0 ends the run after one frame.
    if (options.maxSeconds >= 0 && now - start >= options.maxSeconds) break;
  }
  saveIfChanged(true);
  return 0;
}

}  // namespace furrow::platform
