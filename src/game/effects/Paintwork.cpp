/*
 * Swaps the body's mesh for that of a paint scheme, looked up by the vehicle's name; the choice
 * itself is read from the preferences.
 */
#include "game/effects/Paintwork.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render_components.h"
#include "game/state/Paint.h"

namespace furrow::game {

void Paintwork::describe(Type<Paintwork>& t) { t.field("vehicle", &Paintwork::vehicle); }

void Paintwork::start() {
  if (paint::schemesOf(vehicle).empty())
    log().warning("PAINT: " + gameObject().path() + ": no paint schemes for the vehicle '" + vehicle +
                  "'; the body keeps its own colours");
  showChosen();
}

void Paintwork::showChosen() { show(paint::chosen(engine().prefs(), vehicle)); }

// The empty list must be ruled out first, since an unknown scheme falls back to index 0. Negative
// numbers are tested before the cast to an unsigned type.
void Paintwork::show(int scheme) {
  auto schemes = paint::schemesOf(vehicle);
  auto* body = gameObject().getComponent<MeshRenderer>();
  if (schemes.empty() || !body) return;
  if (scheme < 0 || static_cast<size_t>(scheme) >= schemes.size()) scheme = 0;
  body->mesh = schemes[static_cast<size_t>(scheme)].mesh;
}

}  // namespace furrow::game
