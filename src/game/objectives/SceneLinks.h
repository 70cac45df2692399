// The scene objects an objective works with, found at the moment they are needed: by name, by tag,
// by child index, from a list field or from an object field. A missing one is broken scene data:
// it is reported through the game's lookup report (which names the component, the scene and what
// is missing) once per component and problem, and only the action that needed it is skipped. Rules
// that run in every physics step or frame therefore do not flood the log.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace furrow::game {

class SceneLinks {
 public:
  explicit SceneLinks(const Component& owner) : owner_(owner) {}

  // The first active object with this name or tag.
  GameObject* named(std::string_view name);
  GameObject* tagged(std::string_view tag);
  // Child `index` of `parent`, active or not; null when `parent` is null.
  GameObject* child(GameObject* parent, size_t index);
  // Element `index` of a list field.
  GameObject* element(const std::vector<Weak<GameObject>>& list, size_t index, std::string_view field);
  // An object field that the scene must set.
  GameObject* field(GameObject* value, std::string_view field);
  // A component of `object`; null when `object` is null.
  template <class T>
  T* component(GameObject* object, std::string_view typeName) {
    if (!object) return nullptr;
    T* c = object->getComponent<T>();
    if (!c) report("'" + object->path() + "' has no " + std::string(typeName));
    return c;
  }

  // Shows or hides the image of the active object of that name (and the button it belongs to).
  void showImage(std::string_view name, bool on);
  // Activates or deactivates what one of the lookups found; null does nothing.
  static void setActive(GameObject* object, bool on) {
    if (object) object->setActive(on);
  }

  // Reports `what` is missing or wrong, once per text.
  void report(const std::string& what);

 private:
  const Component& owner_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace furrow::game
