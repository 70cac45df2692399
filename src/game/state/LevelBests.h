// Each level's best: the most stars and the shortest time of its passes, kept in keys of their own
// ("BestStars.L", "BestTime.L") so the results keys keep their meaning. A best is never lowered: a
// pass with fewer stars or a longer time leaves it as it is. Values a damaged or hand-edited store
// holds out of range read as no best.
#pragma once

namespace furrow {
class Prefs;
}

namespace furrow::game {

inline constexpr int kCampaignLevels = 10;
inline constexpr int kStarsPerLevel = 3;

struct LevelBest {
  int stars = 0;   // 0: never passed
  int timeMs = 0;  // 0: no time kept
  bool passed() const { return stars > 0; }
};
LevelBest bestOf(const Prefs& prefs, int level);

// What one pass did to its level's best.
struct BestChange {
  LevelBest before;
  bool moreStars = false, fasterTime = false;
  // A best that existed was beaten (a first pass sets the best but beats nothing).
  bool beaten() const { return before.passed() && (moreStars || fasterTime); }
};
// Keeps a pass of `level` (1 to 10) with `stars` in `seconds`; other levels are not kept.
BestChange recordPass(Prefs& prefs, int level, int stars, float seconds);

// The campaign so far: the best stars of all ten levels added up, and the total earnings.
struct Campaign {
  int stars = 0;
  int earnings = 0;
};
Campaign campaign(const Prefs& prefs);

}  // namespace furrow::game
