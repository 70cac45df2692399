#include "content/glue/CabDriver.h"

#include "engine/render_components.h"
#include "game/camera/CameraState.h"

namespace furrow::content {

void CabDriver::describe(Type<CabDriver>&) {}

void CabDriver::check() {
  const int mode = game::CameraState::of(*this).PivotChange;
  if (mode != 5 && mode != 6) return;
  if (auto* figure = getComponent<MeshRenderer>()) figure->setEnabled(false);
  setEnabled(false);  // out for good: no need to look again
}

}  // namespace furrow::content
