// The trace: one JSON object a line for scripted and headless runs. Each event carries the frame
// number "f" and the unscaled seconds since start "t".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace furrow {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Opens a file to write to; false (with the reason in `error`) when it cannot be created.
  bool open(const std::string& path, std::string& error);
  // Keeps events in memory as well (tests read them back).
  void keepInMemory(bool on) { keep_ = on; }
  bool active() const { return file_ != nullptr || keep_; }

  void setClock(long frame, double seconds) {
    frame_ = frame;
    seconds_ = seconds;
  }
  // Adds "f" and "t" and writes the event.
  void event(nlohmann::json ev);

  const std::vector<nlohmann::json>& events() const { return events_; }
  std::vector<nlohmann::json> eventsOf(const std::string& kind) const;
  void clear() { events_.clear(); }

 private:
  std::FILE* file_ = nullptr;
  bool keep_ = false;
  long frame_ = 0;
  double seconds_ = 0;
  std::vector<nlohmann::json> events_;
};

}  // namespace furrow
