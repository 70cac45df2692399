/*
 * Checks a contact against a component's hazard table and, for each matching row, notes why the
 * level is lost and schedules the row's failure method.
 */
#include "game/objectives/Hazards.h"

#include "engine/component.h"
#include "engine/log.h"
#include "game/state/LevelHandOff.h"

namespace furrow::game {

void applyHazards(Component& self, std::span<const HazardRule> rules, Contact contact, const GameObject& other) {
  for (const HazardRule& rule : rules) {
    if (rule.contact != contact || !other.compareTag(rule.tag)) continue;
    self.log().info(rule.logLine);
    // A tag without a reason text leaves the reason noted earlier in place.
    if (const char* why = handoff::reasonForTag(rule.tag)) handoff::failureReason(self) = why;
    self.invoke(rule.method, rule.delay);
  }
}

}  // namespace furrow::game
