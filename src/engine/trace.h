// The trace: one JSON object a line for scripted and headless runs. Each event carries the frame
// number "f" and the unscaled seconds since start "t".
#pragma once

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

  // Opens a file to write to (openOutputFile: a folder, a device or a pipe is refused, never waited
  // on); false (with the reason in `error`) when it cannot be used.
  bool open(const std::string& path, std::string& error);
  // Keeps events in memory as well (tests read them back).
  void keepInMemory(bool on) { keep_ = on; }
  bool active() const { return fd_ >= 0 || keep_; }
  // Why the file stopped taking events (a full disk, an I/O error), or empty while it takes them
  // all. Nothing more is written once a write has failed: a trace with a hole is no record.
  const std::string& failure() const { return failure_; }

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
  int fd_ = -1;
  std::string path_, failure_;
  bool keep_ = false;
  long frame_ = 0;
  double seconds_ = 0;
  std::vector<nlohmann::json> events_;
};

}  // namespace furrow
