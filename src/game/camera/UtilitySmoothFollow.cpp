/*
 * Supplies the follow camera with a fixed table of views, where the level number decides between
 * the two rows for mode 0.
 */
#include "game/camera/UtilitySmoothFollow.h"

#include <array>

#include "game/state/LevelChoice.h"

namespace furrow::game {

namespace {
bool levelOne(const Component& camera) { return LevelChoice::of(camera).LevelCounter == 1; }
bool notLevelOne(const Component& camera) { return LevelChoice::of(camera).LevelCounter != 1; }

// Mode 4 has no row. Modes 1 and 2 use "PivotUp" and "PivotRight", the reverse of SmoothFollow's
// table, so rows can't be copied across unchanged.
constexpr std::array<FollowCamera::View, 7> kViews{{
    {0, levelOne, "Pivot", 6, 1},
    {0, notLevelOne, "Pivot", 20, 5},
    {1, nullptr, "PivotUp", 4, 2},
    {2, nullptr, "PivotRight", 20, 5},
    {3, nullptr, "PivotLeft", 20, 5},
    {5, nullptr, "Pivot1", 6, 3},
    {6, nullptr, "Pivot3", 5, 3},
}};
}  // namespace

void UtilitySmoothFollow::describe(Type<UtilitySmoothFollow>& t) { describeFollow(t); }

std::span<const FollowCamera::View> UtilitySmoothFollow::views() const { return kViews; }

}  // namespace furrow::game
