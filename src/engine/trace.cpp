/*
 * Stamps each event with the clock last given to setClock, then writes it as a JSON line, keeps it
 * in memory, or both.
 */
#include "engine/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files.h"

namespace furrow {

Trace::~Trace() {
  if (fd_ >= 0) ::close(fd_);
}

bool Trace::open(const std::string& path, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  failure_.clear();
  path_ = path;
  fd_ = openOutputFile(path, error);
  if (fd_ < 0) error = "cannot use the trace file: " + error;
  return fd_ >= 0;
}

void Trace::event(nlohmann::json ev) {
  if (!active()) return;
  ev["f"] = frame_;
  ev["t"] = seconds_;
  if (fd_ >= 0) {
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string line = ev.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.push_back('\n');
    if (!writeAll(fd_, line.data(), line.size())) {
      // errno is read before close, which may change it. Events still go to memory if that is on.
      failure_ = "cannot write the trace file " + path_ + ": " + std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
    }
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
