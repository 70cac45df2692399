#include "engine/platform/windowed.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <emscripten/html5.h>

#include "engine/platform/web/page_hooks.h"
#endif

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/audio.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_overlay.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/window.h"
#include "engine/settings.h"
#include "engine/systems.h"
#include "engine/ui.h"

namespace furrow::platform {

namespace {
constexpr double kLongestFrame = 0.1;
// Without a display to wait for, the loop keeps to this rate rather than spinning.
[[maybe_unused]] constexpr double kShortestFrame = 1.0 / 60;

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

void applySettings(const Settings& s, Engine& engine, GlRenderer& renderer) {
  engine.audio().setVolumes(s.musicVolume, s.effectsVolume);
  renderer.setQuality(s.quality);
  engine.settings() = s;
  engine.applyTextSettings();
}
}  // namespace

// One windowed run: everything it uses is owned here, so that a host that drives the loop itself
// (a browser, which calls back after the caller has returned) can keep it on the heap.
class WindowedLoop {
 public:
  WindowedLoop(Engine& engine, WindowedOptions options, std::function<bool()> beforeFrame)
      : engine_(engine),
        options_(std::move(options)),
        beforeFrame_(std::move(beforeFrame)),
        renderer_(engine),
        platform_(engine.log()),
        audio_(engine),
        input_(engine),
        overlay_(engine) {}
  ~WindowedLoop() { engine_.input().setKeyGate({}); }
  WindowedLoop(const WindowedLoop&) = delete;
  WindowedLoop& operator=(const WindowedLoop&) = delete;

  // Opens the window, renderer and sound; false if there is no window (the reason is logged).
  bool open() {
    Log& log = engine_.log();
    settings_ = Settings::load(engine_.dataFolder(), log);
    WindowConfig wc;
    wc.title = options_.title;
    wc.width = options_.width;
    wc.height = options_.height;
    wc.fullscreen = settings_.fullscreen && platform_.switchesFullscreen();
    wc.icon = options_.icon;
    // No multisampled window: high quality smooths its edges in the renderer, which on a software
    // driver costs a small part of what 4x multisampling does, and follows a change of the setting
    // at once.
    wc.multisample = 0;
    std::string error;
    if (!window_.open(wc, error)) {
      log.error("WINDOW: " + error +
                " (a machine without a display can run with SDL_VIDEODRIVER=offscreen, or "
                "--headless)");
      return false;
    }
    if (!renderer_.init(error)) {
      log.error(error);
      return false;
    }
    bool sound = audio_.open(error);
    if (!sound) log.warning("AUDIO: " + error + "; the game runs without sound");
    if (!input_.openControllers()) log.warning(std::string("INPUT: no game controllers: ") + SDL_GetError());
    input_.openSensors();
    applySettings(settings_, engine_, renderer_);
    attached_.emplace(engine_, &renderer_, &platform_, sound ? &audio_ : nullptr);
    now_ = last_ = start_ = secondsNow();
    renderer_.setOverlay([this](UiPainter& p, Vec2 screen) { overlay_.paint(p, screen, now_); });
    // A script's keys meet the ad placeholder as the real keys do (below, in step).
    engine_.input().setKeyGate(
        [this](std::string_view name, bool down) { return overlay_.handleKey(std::string(name), down, now_); });
    musicSeen_ = engine_.audio().musicVolume();
    effectsSeen_ = engine_.audio().effectsVolume();
    volumesMovedAt_ = now_;
    return true;
  }

  // One pass of the loop; false when the run is over (then call finish()).
  bool step() {
    now_ = secondsNow();
    Vec2 drawable = window_.size();
    engine_.ui().setSafeArea(safeArea(drawable, windowSize(window_)));
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      // A phone's other app in front: the same as a hidden page.
      if (e.type == SDL_APP_WILLENTERBACKGROUND) toBackground();
      if (e.type == SDL_APP_DIDENTERFOREGROUND) fromBackground();
      // F11 and Alt+Enter switch the window as the settings' row does, and the settings keep it.
      if (window_.handle(e)) {
        engine_.settings().fullscreen = window_.fullscreen();
        continue;
      }
      // The ad placeholder sees presses and keys first; while it is up the game gets none.
      Vec2 size = windowSize(window_);
      if (auto at = SdlInput::pressPosition(e, drawable, size))
        if (overlay_.handlePointer(PointerEvent{PointerEvent::Kind::Down, 0, *at}, drawable, now_)) continue;
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
        if (overlay_.handleKey(SdlInput::keyName(e.key.keysym.scancode), e.type == SDL_KEYDOWN, now_)) continue;
      if (overlay_.showing() && e.type != SDL_WINDOWEVENT) continue;
      input_.handle(e, drawable, size);
    }
    if (!running) return false;
    if (options_.closeAdsWhen && overlay_.closable(now_) && options_.closeAdsWhen()) {
      Rect close = overlay_.closeButton(drawable);
      overlay_.handlePointer(PointerEvent{PointerEvent::Kind::Down, 0, close.center()}, drawable, now_);
    }
    if (platform_.switchesFullscreen() && engine_.settings().fullscreen != window_.fullscreen())
      window_.toggleFullscreen();
    engine_.ui().setScreen(drawable);
    renderer_.setViewport(drawable);
    if (beforeFrame_ && !beforeFrame_()) return false;

    bool wasShowing = overlay_.showing();
    engine_.frame(static_cast<float>(std::clamp(now_ - last_, 0.0, kLongestFrame)));
    last_ = now_;
    overlay_.update(now_);
    if (overlay_.showing() && !wasShowing) input_.releaseAll();

    saveIfChanged(false);
    window_.swap();
#ifndef __EMSCRIPTEN__  // the browser paces the frames itself; a delay there would only block the page
    if (!window_.vsync())
      if (double spare = kShortestFrame - (secondsNow() - now_); spare > 0.001)
        SDL_Delay(static_cast<Uint32>(spare * 1000));
#endif
    return !(options_.maxSeconds >= 0 && now_ - start_ >= options_.maxSeconds);
  }

  // The end of the run: what is still unsaved is saved.
  void finish() { saveIfChanged(true); }

  // The unsafe strips in drawable pixels: the page's on the web, else the option's, both given in
  // the window's units.
  Insets safeArea(Vec2 drawable, Vec2 window) const {
#ifdef __EMSCRIPTEN__
    const Insets given = pageSafeArea();
#else
    const Insets& given = options_.safeArea;
#endif
    const float kx = window.x > 0 ? drawable.x / window.x : 1, ky = window.y > 0 ? drawable.y / window.y : 1;
    return Insets{given.left * kx, given.top * ky, given.right * kx, given.bottom * ky};
  }

  // The game goes to the background (a hidden page, another app in front): held controls let go,
  // since no more events come, and play pauses.
  void toBackground() {
    input_.releaseAll();
    engine_.appPaused(true);
  }
  void fromBackground() { engine_.appPaused(false); }
  // The GL context went, and every GL object with it (a phone's browser took it back): the caller
  // stops the loop; nothing stays held down.
  void contextLost() {
    input_.releaseAll();
    renderer_.dropGl(true);
  }
  // The context is back, empty: every GL object is made again and the game's clock goes on from
  // where it stood. False (logged) if the objects cannot be made.
  bool contextRestored() {
    std::string error;
    if (!renderer_.remakeGl(error)) {
      engine_.log().error("RENDER: the graphics came back but cannot be made again: " + error);
      return false;
    }
    last_ = secondsNow();
    return true;
  }
  const AdOverlay& overlay() const { return overlay_; }

 private:
  // A volume slider moves the volumes every frame it is dragged; they are written once they have
  // stood still for a moment (and when the loop ends), not on every frame of the drag.
  void saveIfChanged(bool ending) {
    constexpr double kVolumesSettle = 0.3;
    // Every setting as the game holds it now, but the volumes, which are the audio system's and
    // wait for the slider to settle.
    Settings changed = engine_.settings();
    changed.musicVolume = settings_.musicVolume;
    changed.effectsVolume = settings_.effectsVolume;
    if (engine_.audio().musicVolume() != musicSeen_ || engine_.audio().effectsVolume() != effectsSeen_) {
      musicSeen_ = engine_.audio().musicVolume();
      effectsSeen_ = engine_.audio().effectsVolume();
      volumesMovedAt_ = now_;
    }
    if (ending || now_ - volumesMovedAt_ >= kVolumesSettle) {
      changed.musicVolume = musicSeen_;
      changed.effectsVolume = effectsSeen_;
    }
    if (!(changed == settings_)) {
      settings_ = changed;
      renderer_.setQuality(settings_.quality);
      // A save that keeps failing the same way (a planted link, a full disk) is said once, not
      // at every slider move; a save that works again clears it. A folder this game may not write
      // to at all has said so already, once.
      std::string error;
      DataFolder& folder = engine_.dataFolder();
      if (settings_.save(folder, error))
        saveErrorSaid_.clear();
      else if (folder.writable() && error != saveErrorSaid_) {
        engine_.log().warning("SETTINGS: cannot save the settings: " + error);
        saveErrorSaid_ = error;
      }
    }
  }

  Engine& engine_;
  WindowedOptions options_;
  std::function<bool()> beforeFrame_;
  Settings settings_;
  // Declared in the order they are opened, so they close in reverse.
  Window window_;
  GlRenderer renderer_;
  SdlPlatform platform_;
  SdlAudio audio_;
  SdlInput input_;
  AdOverlay overlay_;
  std::optional<Attach> attached_;
  double now_ = 0, last_ = 0, start_ = 0;
  float musicSeen_ = 0, effectsSeen_ = 0;
  std::string saveErrorSaid_;
  double volumesMovedAt_ = 0;
};

#ifdef __EMSCRIPTEN__
namespace {
WindowedLoop* browserLoop = nullptr;
bool contextGone = false;  // the page's WebGL context is lost: no frames until it is back

void browserFrame(void*) {
  if (browserLoop && !browserLoop->step()) {
    emscripten_cancel_main_loop();
    exposeToPage(nullptr, nullptr);
    onPageContext(nullptr, nullptr);
    browserLoop->finish();
    delete browserLoop;
    browserLoop = nullptr;
  }
}

// A hidden page stops the game where it is: no frames, so no game time passes and the sound queue
// runs dry (the page suspends its audio); nothing stays held down, and play shows the pause panel
// when the page comes back.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!browserLoop) return EM_FALSE;
  if (e->hidden) {
    browserLoop->toBackground();
    emscripten_pause_main_loop();
  } else {
    browserLoop->fromBackground();
    if (!contextGone) emscripten_resume_main_loop();  // else no frames until the context is back
  }
  return EM_FALSE;
}

// A lost context stops the game where it stands, as a hidden page does; when the context is back
// the game goes on from there with its pictures made again.
void contextLost() {
  if (!browserLoop || contextGone) return;
  contextGone = true;
  emscripten_pause_main_loop();
  browserLoop->contextLost();
}

void contextRestored() {
  if (!browserLoop || !contextGone || !browserLoop->contextRestored()) return;
  contextGone = false;
  EmscriptenVisibilityChangeEvent visibility{};
  if (emscripten_get_visibility_status(&visibility) != EMSCRIPTEN_RESULT_SUCCESS || !visibility.hidden)
    emscripten_resume_main_loop();
}
}  // namespace
#endif

int runWindowed(Engine& engine, const WindowedOptions& options, const std::function<bool()>& beforeFrame) {
  auto loop = std::make_unique<WindowedLoop>(engine, options, beforeFrame);
  if (!loop->open()) return 1;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its own loop after this returns; the loop owns the run.
  browserLoop = loop.release();
  exposeToPage(&engine, &browserLoop->overlay());
  onPageContext(contextLost, contextRestored);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  emscripten_set_main_loop_arg(browserFrame, nullptr, 0, EM_FALSE);
#else
  while (loop->step()) {
  }
  loop->finish();
#endif
  return 0;
}

bool loopOutlivesCall() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

}  // namespace furrow::platform
