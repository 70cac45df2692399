#include "content/glue/CabDriver.h"

#include "engine/render_components.h"
#include "game/state/StaticVariables.h"

namespace furrow::content {

void CabDriver::describe(Type<CabDriver>&) {}

void CabDriver::check() {
  const int mode = game::StaticVariables::PivotChange;
  if (mode != 5 && mode != 6) return;
  if (auto* figure = getComponent<MeshRenderer>()) figure->setEnabled(false);
  setEnabled(false);  // out for good: no need to look again
}

}  // namespace furrow::content
