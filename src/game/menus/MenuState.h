// The menus' run-wide values: the results screen's visits, whose parity picks its ad, and the
// damaged links file last reported.
#pragma once

#include <string>

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct MenuState {
  int count = 0;  // GameOverScript's visits of this run
  // The damaged links file last reported (its path and contents), so that it is not reported again.
  std::string reportedDamage;

  // This run's (the run state of the component's engine).
  static MenuState& of(const Component& c);
  static MenuState& of(Host& e);
};

}  // namespace furrow::game
