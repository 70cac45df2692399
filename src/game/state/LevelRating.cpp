/*
 * Turns a level time into stars and an earning, and stores them as one flag per star count plus
 * the amount.
 */
#include "game/state/LevelRating.h"

#include "engine/host.h"
#include "engine/prefs.h"
#include "game/state/Progress.h"

namespace furrow::game {

namespace {
constexpr const char* kStarKeys[] = {keys::OneStars, keys::TwoStars, keys::ThreeStars};
constexpr int kEarningPerStar = 500;
}  // namespace

// With a target of 100 s, up to 100 s gives 3 stars and up to 150 s gives 2; beyond that, or with
// a target of 0 or less, the Rating's default stars stand.
Rating rate(float secondsPlayed, float targetTime) {
  Rating r;
  if (targetTime > 0 && secondsPlayed <= targetTime)
    r.stars = 3;
  else if (targetTime > 0 && secondsPlayed <= 1.5f * targetTime)
    r.stars = 2;
  r.earning = r.stars * kEarningPerStar;
  return r;
}

void writeRating(Host& engine, const Rating& rating) {
  // Writing all three keys clears the flag of an earlier result: 2 stars store 0, 1, 0.
  for (int i = 0; i < 3; ++i) engine.prefs().setInt(kStarKeys[i], i + 1 == rating.stars ? 1 : 0);
  engine.prefs().setInt(keys::Earning, rating.earning);
}

void clearRating(Host& engine) {
  for (const char* key : kStarKeys) engine.prefs().setInt(key, 0);
  engine.prefs().setInt(keys::Earning, 0);
}

}  // namespace furrow::game
