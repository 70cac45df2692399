// The game's window: an SDL window with an OpenGL ES 3.0 context, resizable, with a fullscreen
// toggle (F11 or Alt+Enter). It works under a desktop, Xvfb, and SDL's offscreen video driver.
#pragma once

#include <string>

#include "engine/assets.h"
#include "engine/math.h"

union SDL_Event;
struct SDL_Window;

namespace furrow::platform {

struct WindowConfig {
  std::string title = "Furrow";
  int width = 1280;  // the 16:9 landscape layout the screens are drawn for
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // tests and benchmarks draw without showing anything
  int multisample = 0;  // samples per pixel; 0 or 1 for none
  Image8 icon;          // straight RGBA; none when empty (the system's own)
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current; false with the reason in `error`.
  bool open(const WindowConfig& config, std::string& error);
  bool isOpen() const { return window_ != nullptr; }
  // Handles window events (the fullscreen keys); true if the event was the window's own.
  bool handle(const SDL_Event& e);
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // True if showing a picture waits for the display (otherwise the loop paces itself).
  bool vsync() const { return vsync_; }
  // The drawable size in pixels.
  Vec2 size() const;
  void swap();
  // Makes this window's context the current one (after another window had it).
  void makeCurrent();
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool videoStarted_ = false;
};

// Uses SDL's offscreen video driver unless SDL_VIDEODRIVER names another: for tests, benchmarks
// and captures on machines without a display.
void preferOffscreenVideo();

}  // namespace furrow::platform
