/*
 * Sends each line to stderr if its level passes, then to a bounded history, then to the listeners
 * in the order they were added.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/files.h"

namespace furrow {

namespace {
constexpr size_t kRecentLimit = 4096;
constexpr size_t kEchoLimit = 4096;
}  // namespace

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  std::string line(text);
  if (echoOn_ && level >= echo_) {
    // Lines quote file names and keys from files: escape sequences in them must not reach the terminal.
    std::fprintf(stderr, "%s%s\n",
                 level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: "),
                 printable(line, kEchoLimit).c_str());
  }
  // At 4096 lines the oldest 2048 go at once, so the vector is shifted once in 2048 writes instead
  // of at each one.
  if (recent_.size() >= kRecentLimit) recent_.erase(recent_.begin(), recent_.begin() + kRecentLimit / 2);
  recent_.emplace_back(level, line);
  for (auto& l : listeners_) l(level, line);
}

bool Log::contains(std::string_view text) const {
  // Compares the whole line, not a part of it, and sees only the lines still held in recent_.
  return std::any_of(recent_.begin(), recent_.end(), [&](auto& r) { return r.second == text; });
}

int Log::count(std::string_view text) const {
  return static_cast<int>(std::count_if(recent_.begin(), recent_.end(), [&](auto& r) { return r.second == text; }));
}

}  // namespace furrow
