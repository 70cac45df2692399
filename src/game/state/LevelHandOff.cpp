#include "game/state/LevelHandOff.h"

#include "engine/host.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/level/MainScript.h"
#include "game/state/LevelBests.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelRating.h"
#include "game/state/Progress.h"
#include "game/state/RunState.h"

namespace furrow::game::handoff {

void fade(GameObject& overlay, float alpha, float seconds) {
  if (auto* image = overlay.getComponent<Image>()) overlay.scene().engine().tweens().fadeAlpha(*image, alpha, seconds);
}

namespace {
bool fadingToOpaque(GameObject& overlay) {
  auto* image = overlay.getComponent<Image>();
  return image && overlay.scene().engine().tweens().fadingTo(*image, 1.0f);
}
}  // namespace

void decide(Component& self, GameObject* overlay, bool withFade, std::string_view method, float delay) {
  // Rules that stay true decide again at every event or frame. A new fade replaces the running one
  // and starts again from the current alpha, so fading again would keep the overlay from ever
  // becoming opaque before the load: only the first decision of a hand-off under way fades.
  // The same holds across components: the 241st crop and every later one decide on their own, so a
  // fade to opaque already running on the overlay is left to finish whoever started it.
  const bool underWay = self.isInvoking(method) || (overlay && fadingToOpaque(*overlay));
  if (withFade && overlay && !underWay) fade(*overlay);
  self.invoke(method, delay);
}

namespace {
void result(Component& self, const char* key, int value, Order order) {
  Host& engine = self.engine();
  if (order == Order::KeyThenLoad) engine.prefs().setInt(key, value);
  engine.loadScene(scenes::GameOver);
  if (order == Order::LoadThenKey) engine.prefs().setInt(key, value);
}
}  // namespace

// A pass in the gameplay scene is rated by the level time its controller keeps.
void pass(Component& self, Order order) {
  if (auto* level = self.scene().findComponent<MainScript>()) {
    const float target = LevelState::of(self).targetTime;
    const float seconds = static_cast<float>(level->TotalTime);
    const Rating rating = rate(seconds, target);
    writeRating(self.engine(), rating);
    const int played = LevelChoice::of(self).LevelCounter;
    lastTimes(self) = LevelTimes{seconds, target, recordPass(self.engine().prefs(), played, rating.stars, seconds)};
  }
  result(self, keys::LevelSuccess, 1, order);
}
void fail(Component& self, Order order) { result(self, keys::TimesUp, 2, order); }

LevelTimes& lastTimes(const Component& self) { return RunState::of(self).handOff.lastTimes; }

std::string& failureReason(const Component& self) { return RunState::of(self).handOff.failureReason; }

const char* reasonForTag(std::string_view tag) {
  if (tag == "TrafficCar") return kHitByTraffic;
  if (tag == "fail") return kInWater;
  if (tag == "Fail") return kHitHazard;
  return nullptr;
}

}  // namespace furrow::game::handoff
