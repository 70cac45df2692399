#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace furrow::platform {

namespace {
// The task bar and the window's title bar show it; SDL copies the pixels.
void setIcon(SDL_Window* window, const Image8& icon) {
  if (icon.width <= 0 || icon.rgba.size() != static_cast<size_t>(icon.width) * icon.height * 4) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void requestContext(int multisample, bool stencil) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil ? 8 : 0);  // wheel marks: one to a pixel
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample > 1 ? multisample : 0);
}

// A software GL driver takes and gives back megabytes of scratch memory for every batch of drawing
// (the triangles binned for its threads, the shaded vertices). With glibc's defaults the freed top of
// the heap goes back to the system at once, so every frame faults the same pages in again: a third
// of the main thread's time on Mesa's llvmpipe. A process with a window keeps what it has taken
// (its peak stays what it was) and takes blocks of up to 32 MiB from the heap, not one mapping each.
void keepScratchMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
}  // namespace

void preferOffscreenVideo() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const WindowConfig& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  keepScratchMemory();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Smoothed edges and a stencil buffer are wishes: a driver without them still gets a window.
  struct Wish {
    int samples;
    bool stencil;
  };
  for (Wish wish : {Wish{config.multisample, true}, Wish{0, true}, Wish{0, false}}) {
    requestContext(wish.samples, wish.stencil);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (wish.samples <= 1 && !wish.stencil) break;
  }
  if (!context_) return false;
  error.clear();
  setIcon(window_, config.icon);
  fullscreen_ = config.fullscreen;
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Adaptive sync, else plain; drivers without a display (offscreen, Xvfb) may have neither.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") vsync_ = false;
  return true;
}

bool Window::handle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  SDL_Scancode sc = e.key.keysym.scancode;
  bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
  if (sc != SDL_SCANCODE_F11 && !altEnter) return false;
  toggleFullscreen();
  return true;
}

void Window::toggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Vec2 Window::size() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void Window::makeCurrent() {
  if (window_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace furrow::platform
