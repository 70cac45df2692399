/*
 * Adds the component types to the shared registry under their text names, then lets physics and
 * rendering add theirs; a static flag turns later calls into no-ops.
 */
#include "engine/types.h"

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/marks.h"
#include "engine/physics/physics.h"
#include "engine/registry.h"
#include "engine/render_components.h"
#include "engine/ui.h"

namespace furrow {

void registerEngineTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call returns at once.
  done = true;
  Registry& r = registry();
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<KeyShortcut>("KeyShortcut");
  r.add<AudioSource>("AudioSource");
  r.add<AudioListener>("AudioListener");
  r.add<Animation>("Animation");
  r.add<MarkQuad>("MarkQuad");
  registerPhysicsTypes();
  registerRenderTypes();
}

}  // namespace furrow
