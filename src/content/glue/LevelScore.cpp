/*
 * Rates a passed level by its time and leaves stars and earnings in the prefs. start() clears the
 * old values, and lateUpdate() waits for the success flag and writes once.
 */
#include "content/glue/LevelScore.h"

#include "engine/engine.h"
#include "game/level/MainScript.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"

namespace furrow::content {

namespace keys = game::keys;

void LevelScore::describe(Type<LevelScore>& t) { t.field("earningPerStar", &LevelScore::earningPerStar); }

int LevelScore::starsFor(float seconds, float target) {
  // Without a target time a pass earns one star. With a target of 120, 60 s earns three stars, 120
  // s two and 121 s one.
  if (target <= 0) return 1;
  if (seconds <= target * 0.5f) return 3;
  if (seconds <= target) return 2;
  return 1;
}

void LevelScore::start() {
  Prefs& p = engine().prefs();
  for (const char* k : {keys::OneStars, keys::TwoStars, keys::ThreeStars, keys::Earning})
    if (p.getInt(k) != 0) p.setInt(k, 0);
}

void LevelScore::lateUpdate() {
  // Every way of passing writes "LevelSuccess" before the late pass of the frame that leaves.
  if (written_ || engine().prefs().getInt(keys::LevelSuccess) != 1) return;
  written_ = true;
  GameObject* camera = scene().find("Main Camera");
  auto* main = camera ? camera->getComponent<game::MainScript>() : nullptr;
  int stars = starsFor(main ? main->TotalTime : 0, game::MainScript::targetTime);
  Prefs& p = engine().prefs();
  p.setInt(stars == 3 ? keys::ThreeStars : stars == 2 ? keys::TwoStars : keys::OneStars, 1);
  // Two stars in level 4 earn 2 * 100 + 50 * 4 = 400 at the default rate.
  p.setInt(keys::Earning, stars * earningPerStar + 50 * game::StaticVariables::LevelCounter);
}

}  // namespace furrow::content
