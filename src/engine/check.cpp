/*
 * Holds the process-wide assert mode and the single sink for reported failures, and turns a failed
 * condition into one line of text. Stop mode prints the line and aborts; Report mode hands it to
 * the sink, or to stderr when no sink is set.
 */
#include "engine/check.h"

#include <cstdio>
#include <cstdlib>

namespace furrow {

namespace {
AssertMode& mode() {
  static AssertMode m = defaultAssertMode();
  return m;
}
struct Sink {
  const void* owner = nullptr;
  AssertSink report;
};
Sink& sinkEntry() {
  static Sink* s = new Sink();  // never freed: failures may be reported during exit
  return *s;
}
AssertSink& sink() { return sinkEntry().report; }
}  // namespace

AssertMode defaultAssertMode() {
#if defined(FURROW_ASSERTS_STOP) || !defined(NDEBUG)
  return AssertMode::Stop;
#else
  return AssertMode::Report;
#endif
}

AssertMode assertMode() { return mode(); }
void setAssertMode(AssertMode m) { mode() = m; }

void setAssertSink(const void* owner, AssertSink s) { sinkEntry() = Sink{owner, std::move(s)}; }

// With two engines alive, the older one's destructor finds the newer one's owner here and so
// leaves the newer sink in place.
void clearAssertSink(const void* owner) {
  if (sinkEntry().owner == owner) sinkEntry() = Sink{};
}

namespace detail {

bool assertFailed(const char* condition, const char* file, int line, std::string_view message) {
  std::string text =
      "ASSERT: " + std::string(file) + ":" + std::to_string(line) + ": " + condition + ": " + std::string(message);
  if (mode() == AssertMode::Stop || !sink()) std::fprintf(stderr, "%s\n", text.c_str());
  if (mode() == AssertMode::Stop) {
    std::fflush(stderr);
    std::abort();
  }
  if (sink()) sink()(text);
  return false;
}

}  // namespace detail
}  // namespace furrow
