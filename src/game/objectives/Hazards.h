// The hazard rules of the on-foot delivery components: touching an object with a hazard tag logs a
// line and schedules the component's failure method after a delay. Each component keeps its own
// table of rows; one function applies any of them.
#pragma once

#include <span>

namespace furrow {
class Component;
class GameObject;
}  // namespace furrow

namespace furrow::game {

enum class Contact { Trigger, Collision };

struct HazardRule {
  Contact contact;
  const char* tag;  // of the other object
  const char* logLine;
  const char* method;  // the component's own failure method, called by name
  float delay;         // seconds
};

// Applies every row for this kind of contact whose tag is the other object's.
void applyHazards(Component& self, std::span<const HazardRule> rules, Contact contact, const GameObject& other);

}  // namespace furrow::game
