/*
 * Looks up scene objects for a component and logs an error when one is missing, leaving the caller
 * to test for null. It keeps no state.
 */
#include "game/state/Lookup.h"

#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace furrow::game {

// Every call logs again; SceneLinks filters repeats before calling this, so a direct caller in a
// per-frame path must limit itself.
void reportMissing(const Component& self, std::string_view what) {
  self.log().error(self.typeName() + " on '" + self.gameObject().path() + "' in scene '" + self.scene().name() +
                   "': " + std::string(what) + "; the step that needs it is skipped (add it to the scene)");
}

GameObject* findNamed(const Component& self, std::string_view name) {
  GameObject* o = self.scene().find(name);
  if (!o) reportMissing(self, "no active object named '" + std::string(name) + "'");
  return o;
}

GameObject* findTagged(const Component& self, std::string_view tag) {
  GameObject* o = self.scene().findWithTag(tag);
  if (!o) reportMissing(self, "no active object tagged '" + std::string(tag) + "'");
  return o;
}

GameObject* childAt(const Component& self, GameObject* parent, size_t index) {
  // Returns without logging, as findNamed or findTagged has already reported a parent they could
  // not find.
  if (!parent) return nullptr;
  GameObject* c = parent->child(index);
  if (!c) reportMissing(self, "'" + parent->path() + "' has no child " + std::to_string(index));
  return c;
}

}  // namespace furrow::game
