// The rating of a passed level: stars by the time played against the level's target time, and the
// level's earnings. A pass writes exactly one star key as 1, and every level start clears them all,
// so the results screen shows only the level just played.
#pragma once

namespace furrow {
class Host;
}

namespace furrow::game {

struct Rating {
  int stars = 1;
  int earning = 0;
};

// Three stars within the target time, two within half as long again, one otherwise (also when the
// level has no target time). Each star earns 500.
Rating rate(float secondsPlayed, float targetTime);
// "OneStars", "TwoStars" or "ThreeStars" := 1 (the others 0), and "Earning".
void writeRating(Host& engine, const Rating& rating);
// Every star key and "Earning" := 0.
void clearRating(Host& engine);

}  // namespace furrow::game
