// Finding the scene objects a component needs at the moment it needs them. A scene that lacks one
// is broken data: the lookup logs an error naming the component, the scene and what is missing, so
// the caller can skip the step instead of crashing.
#pragma once

#include <cstddef>
#include <string_view>

namespace furrow {
class Component;
class GameObject;
}  // namespace furrow

namespace furrow::game {

// The first active object with this name (or path), or null with an error logged.
GameObject* findNamed(const Component& self, std::string_view name);
// The first active object with this tag, or null with an error logged.
GameObject* findTagged(const Component& self, std::string_view tag);
// Child `index` of `parent`, active or not, or null with an error logged.
GameObject* childAt(const Component& self, GameObject* parent, size_t index);
// Logs "<Type> in scene '<scene>': <what>; <hint>" as an error.
void reportMissing(const Component& self, std::string_view what);

}  // namespace furrow::game
