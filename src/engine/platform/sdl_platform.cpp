/*
 * Finds the program's folder and opens web pages through SDL. openUrl() hands over an address only
 * after isWebAddress() accepts it; a refusal or failure is logged, with the address passed through
 * printable(), and returns false.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace furrow::platform {

namespace {
constexpr size_t kMaxUrl = 2048;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  // The size test comes first, as std::equal reads prefix.size() characters of s.
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}
// The address as it may appear in a log line: control characters shown as '?', and cut short.
std::string printable(std::string_view url) {
  std::string out(url.substr(0, 200));
  // A line break in the address thus cannot start a new log line.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return url.size() > 200 ? out + "..." : out;
}
}  // namespace

std::string programFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  // SDL allocated the path, so it is freed with SDL_free once copied.
  SDL_free(base);
  return folder;
}

bool isWebAddress(std::string_view url) {
  if (url.size() > kMaxUrl) return false;
  size_t rest = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
  if (rest == 0 || rest >= url.size()) return false;
  char first = url[rest];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;  // no host
  // This also rejects an embedded NUL, at which c_str() in openUrl() would end early.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool SdlPlatform::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    log_.warning("openUrl: refused '" + printable(url) + "': only http:// and https:// web addresses are opened");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.warning("openUrl: the system could not open '" + printable(url) + "': " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace furrow::platform
