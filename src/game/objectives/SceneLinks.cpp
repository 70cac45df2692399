/*
 * Turns failed scene lookups into a null result plus one report, so callers can chain lookups and
 * skip just the action that lacks its object.
 */
#include "game/objectives/SceneLinks.h"

#include "engine/scene.h"
#include "engine/ui.h"
#include "game/state/Lookup.h"

namespace furrow::game {

GameObject* SceneLinks::named(std::string_view name) {
  GameObject* o = owner_.scene().find(name);
  if (!o) report("no active object named '" + std::string(name) + "'");
  return o;
}

GameObject* SceneLinks::tagged(std::string_view tag) {
  GameObject* o = owner_.scene().findWithTag(tag);
  if (!o) report("no active object tagged '" + std::string(tag) + "'");
  return o;
}

// A null parent returns without a report, so in a chain such as child(tagged(...), i) only the
// first missing link is named.
GameObject* SceneLinks::child(GameObject* parent, size_t index) {
  if (!parent) return nullptr;
  GameObject* c = parent->child(index);
  if (!c) report("'" + parent->path() + "' has no child " + std::to_string(index));
  return c;
}

// An index past the end and an element whose object is gone are treated alike: null and the same
// report.
GameObject* SceneLinks::element(const std::vector<Weak<GameObject>>& list, size_t index, std::string_view field) {
  GameObject* o = index < list.size() ? list[index].get() : nullptr;
  if (!o) report("field '" + std::string(field) + "' has no object at element " + std::to_string(index));
  return o;
}

GameObject* SceneLinks::field(GameObject* value, std::string_view field) {
  if (!value) report("field '" + std::string(field) + "' is not set");
  return value;
}

// Only the image is switched, not its object: named() finds active objects only, so a deactivated
// one could not be found again to show it.
void SceneLinks::showImage(std::string_view name, bool on) {
  if (auto* image = component<Image>(named(name), "Image")) image->setEnabled(on);
}

void SceneLinks::report(const std::string& what) {
  // insert() yields true only for a text not yet in the set; another index or name makes a new
  // text and is reported separately.
  if (reported_.insert(what).second) reportMissing(owner_, what);
}

}  // namespace furrow::game
