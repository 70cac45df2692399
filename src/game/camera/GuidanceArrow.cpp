/*
 * Looks its target up by tag once, then faces it each frame while it exists.
 */
#include "game/camera/GuidanceArrow.h"

#include "engine/scene.h"

namespace furrow::game {

void GuidanceArrow::start() { target = scene().findWithTag(tag_); }

void GuidanceArrow::update() {
  if (GameObject* t = live(target)) transform().lookAt(t->transform().position());
}

}  // namespace furrow::game
