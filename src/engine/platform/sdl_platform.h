// The platform services on SDL: web pages open in the system browser, and only web pages; the
// folder the program runs from.
#pragma once

#include <string>
#include <string_view>

#include "engine/systems.h"

namespace furrow {
class Log;
}

namespace furrow::platform {

// True for an http:// or https:// address with a host, without spaces or control characters.
bool isWebAddress(std::string_view url);

// The folder the running program's file is in, ending in '/' (wherever it was started from, and
// through any link to it); empty when the system cannot tell.
std::string programFolder();

class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(Log& log) : log_(log) {}
  // Anything but a web address is refused with a log line; a web address goes to SDL_OpenURL,
  // which hands it to the system's opener without a shell.
  bool openUrl(const std::string& url) override;
  // A desktop window switches; in a browser the page itself goes full screen at the first touch.
  bool switchesFullscreen() const override {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
  }

 private:
  Log& log_;
};

}  // namespace furrow::platform
