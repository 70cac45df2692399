/*
 * Switches panels on a click: one is hidden before the other is shown, and without a main camera
 * or its audio the switch still happens, silently.
 */
#include "content/glue/PanelLink.h"

#include "engine/host.h"
#include "game/audio/AudioScript.h"

namespace furrow::content {

void PanelLink::describe(Type<PanelLink>& t) {
  t.field("open", &PanelLink::open).field("close", &PanelLink::close).method("Go", &PanelLink::Go);
}

void PanelLink::Go() {
  if (GameObject* camera = scene().find("Main Camera"))
    if (auto* audio = camera->getComponent<game::AudioScript>()) audio->playButtonClickSound();
  if (close) close->setActive(false);
  if (open) open->setActive(true);
}

}  // namespace furrow::content
