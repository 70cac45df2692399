// What a test does when something it needs is not there (a GL context, the shipped scenes): it
// fails, so that a green run never hides that nothing was drawn or loaded. A developer who means to
// go without asks for skips instead with FURROW_ALLOW_SKIPS=1; a CI run (CI=true) fails regardless.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace furrow::test {

// Whether a test may skip for want of something: FURROW_ALLOW_SKIPS=1 and not CI=true.
bool skipsAllowed();
// The line a failure for want of `what` ends with: how to skip instead.
std::string howToSkip();

}  // namespace furrow::test

// Skips the test (when skips are allowed) or fails it, saying why; returns from the function either
// way, so it serves in SetUp (a failed SetUp runs no test body) and in a test body.
// NOLINTBEGIN(bugprone-macro-parentheses): `why` is a chain of << operands.
#define FURROW_UNAVAILABLE(why)                              \
  do {                                                       \
    if (::furrow::test::skipsAllowed()) GTEST_SKIP() << why; \
    GTEST_FAIL() << why << ::furrow::test::howToSkip();      \
  } while (false)
// NOLINTEND(bugprone-macro-parentheses)
