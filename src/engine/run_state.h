// The base of the game's state for one run. Its type is the game's own: the engine keeps one for
// the game's components to reach and never looks inside, so that each engine, and each test, has a
// run of its own.
#pragma once

namespace furrow {

class RunStateBase {
 public:
  RunStateBase() = default;
  RunStateBase(const RunStateBase&) = delete;
  RunStateBase& operator=(const RunStateBase&) = delete;
  virtual ~RunStateBase() = default;
};

}  // namespace furrow
