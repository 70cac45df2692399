// Stars and earnings of a passed level, by the time played against the level's target time.
#include <gtest/gtest.h>

#include "game/state/LevelRating.h"

namespace furrow::test {
namespace {

struct RatingCase {
  float seconds, target;
  int stars;
};
// Readable case names in test lists and failure messages.
void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.seconds << "s_of_" << c.target << "s"; }

class LevelRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(LevelRating, StarsByTimeAgainstTarget) {
  const game::Rating r = game::rate(GetParam().seconds, GetParam().target);
  EXPECT_EQ(r.stars, GetParam().stars);
  EXPECT_EQ(r.earning, 500 * GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(Times, LevelRating,
                         ::testing::Values(RatingCase{10, 150, 3}, RatingCase{150, 150, 3}, RatingCase{150.5f, 150, 2},
                                           RatingCase{225, 150, 2}, RatingCase{226, 150, 1}, RatingCase{5, 0, 1}));

}  // namespace
}  // namespace furrow::test
