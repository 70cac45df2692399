// The channel for programmer errors: conditions that only a bug in our own code can break (a type
// registered twice, a binding argument outside its range, a call through a dead handle).
//
//   if (!FURROW_ASSERT(index < size, "binding argument out of range")) return false;
//
// Debug and sanitizer builds stop at the first failure with the message, where a debugger or the
// sanitizer's report shows the caller. Release builds log the message as an error and the macro
// yields false, so the code takes the safe way out that follows it. A failure is never silent.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace furrow {

enum class AssertMode { Stop, Report };

// The build's mode: Stop in debug and sanitizer builds, Report in release builds.
AssertMode defaultAssertMode();
AssertMode assertMode();
void setAssertMode(AssertMode mode);

// Where reported failures go instead of stderr: the newest engine sends them to its log (and so to
// the trace). `owner` names who set it; clearing by another owner changes nothing.
using AssertSink = std::function<void(const std::string& message)>;
void setAssertSink(const void* owner, AssertSink sink);
void clearAssertSink(const void* owner);

namespace detail {
// Stops the process in Stop mode; in Report mode logs "ASSERT: file:line: condition: message" and
// returns false.
bool assertFailed(const char* condition, const char* file, int line, std::string_view message);
}  // namespace detail

}  // namespace furrow

#define FURROW_ASSERT(condition, message) \
  (static_cast<bool>(condition) || ::furrow::detail::assertFailed(#condition, __FILE__, __LINE__, (message)))
