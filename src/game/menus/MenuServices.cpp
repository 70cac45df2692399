/*
 * Finds the services menus share and wraps the calls made on them. findAudioService() gives null
 * for what the scene lacks and click() skips a null, so the result can go straight from one to the
 * other unchecked.
 */
#include "game/menus/MenuServices.h"

#include "engine/audio.h"
#include "engine/component.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdState.h"
#include "game/audio/AudioScript.h"
#include "game/state/Lookup.h"

namespace furrow::game {

AudioScript* findAudioService(const Component& self, GameObject* holder) {
  // Only a null holder falls back to the camera; a given holder without the component is reported,
  // not replaced.
  if (!holder) holder = findNamed(self, "Main Camera");
  if (!holder) return nullptr;
  auto* audio = holder->getComponent<AudioScript>();
  if (!audio) reportMissing(self, "no AudioScript on '" + holder->path() + "'");
  return audio;
}

AdManager* adService(const Component& self) {
  AdManager* ads = AdState::of(self).instence.get();
  if (!ads) reportMissing(self, "no AdManager in the scene, so no ad is requested");
  return ads;
}

void click(AudioScript* audio) {
  if (audio) audio->playButtonClickSound();
}

void play(AudioSource* source) {
  if (source) source->play();
}

void setActive(GameObject* object, bool on) {
  if (object) object->setActive(on);
}

}  // namespace furrow::game
