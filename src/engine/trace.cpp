/*
 * Stamps each event with the clock last set and writes it as a line of JSON to the file, keeps it
 * in memory, or both.
 */
#include "engine/trace.h"

#include <cerrno>
#include <cstring>

namespace furrow {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path, std::string& error) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot create trace file '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

void Trace::event(nlohmann::json ev) {
  if (!active()) return;
  ev["f"] = frame_;
  ev["t"] = seconds_;
  if (file_) {
    // Invalid UTF-8 in a string is replaced; the default handler would throw.
    std::string line = ev.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per event, so lines already written survive a crash.
    std::fflush(file_);
  }
  if (keep_) events_.push_back(std::move(ev));
}

std::vector<nlohmann::json> Trace::eventsOf(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& e : events_)
    if (e.value("ev", "") == kind) out.push_back(e);
  return out;
}

}  // namespace furrow
