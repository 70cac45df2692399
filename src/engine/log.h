// The engine log: lines for people, each with a level. Every line also reaches the trace, if one is
// open, and any listeners (tests use them to read what was logged).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

enum class LogLevel { Info, Warning, Error };
std::string_view levelName(LogLevel level);

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // Lines at or above this level are printed to stderr; the trace and listeners see every line.
  void setEchoLevel(LogLevel level) { echo_ = level; }
  void setEcho(bool on) { echoOn_ = on; }
  void addListener(Listener l) { listeners_.push_back(std::move(l)); }

  // Every line written so far, kept for tests and the `state` command; bounded so that a long run
  // does not grow without end.
  const std::vector<std::pair<LogLevel, std::string>>& recent() const { return recent_; }
  void clearRecent() { recent_.clear(); }
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;

 private:
  LogLevel echo_ = LogLevel::Info;
  bool echoOn_ = true;
  std::vector<Listener> listeners_;
  std::vector<std::pair<LogLevel, std::string>> recent_;
};

}  // namespace furrow
