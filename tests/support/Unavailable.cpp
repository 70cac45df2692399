/*
 * Reads the environment to decide whether a test may skip.
 */
#include "support/Unavailable.h"

#include <cstdlib>
#include <string_view>

namespace furrow::test {

namespace {
bool set(const char* name, std::string_view value) {
  const char* v = std::getenv(name);
  // An unset variable matches nothing, and the comparison is exact: CI=1 does not count as
  // CI=true.
  return v && value == v;
}
}  // namespace

bool skipsAllowed() { return set("FURROW_ALLOW_SKIPS", "1") && !set("CI", "true"); }

std::string howToSkip() {
  return set("CI", "true") ? " (a CI run does not skip it)"
                           : " (set FURROW_ALLOW_SKIPS=1 to skip such tests on this machine instead)";
}

}  // namespace furrow::test
