/*
 * Keeps stars and time per level in the preferences, validating them on every read. recordPass
 * compares a new pass with what bestOf reads and writes only the improved values; campaign sums
 * the same validated reads.
 */
#include "game/state/LevelBests.h"

#include <cmath>
#include <limits>

#include "engine/prefs.h"
#include "game/state/Progress.h"

namespace furrow::game {

namespace {
bool knownLevel(int level) { return level >= 1 && level <= kCampaignLevels; }

// Rounds to whole milliseconds: 12.3456 s becomes 12346. Times too long for an int are capped at
// its maximum.
int toMs(float seconds) {
  const double ms = std::round(static_cast<double>(seconds) * 1000.0);
  // The negated test also catches NaN, which would fail a plain `ms < 1`.
  if (!(ms >= 1)) return 1;  // a time is at least a millisecond, so 0 can mean "none"
  return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}
}  // namespace

LevelBest bestOf(const Prefs& prefs, int level) {
  LevelBest b;
  if (!knownLevel(level)) return b;
  const int stars = prefs.getInt(keys::BestStars(level));
  // Without a valid star count the stored time is ignored too, so the next recorded pass sets both
  // anew.
  if (stars < 1 || stars > kStarsPerLevel) return b;
  b.stars = stars;
  const int ms = prefs.getInt(keys::BestTime(level));
  b.timeMs = ms > 0 ? ms : 0;
  return b;
}

BestChange recordPass(Prefs& prefs, int level, int stars, float seconds) {
  BestChange change;
  if (!knownLevel(level) || stars < 1 || stars > kStarsPerLevel) return change;
  // Read before the writes below, or `before` would already hold the new best.
  change.before = bestOf(prefs, level);
  const int ms = toMs(seconds);
  change.moreStars = stars > change.before.stars;
  // Stars and time are judged separately, so the two kept values may come from different passes.
  change.fasterTime = change.before.timeMs == 0 || ms < change.before.timeMs;
  if (change.moreStars) prefs.setInt(keys::BestStars(level), stars);
  if (change.fasterTime) prefs.setInt(keys::BestTime(level), ms);
  return change;
}

Campaign campaign(const Prefs& prefs) {
  Campaign c;
  for (int level = 1; level <= kCampaignLevels; ++level) c.stars += bestOf(prefs, level).stars;
  c.earnings = prefs.getInt(keys::ToatlEarning);
  return c;
}

}  // namespace furrow::game
