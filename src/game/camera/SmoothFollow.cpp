/*
 * Supplies the follow camera with a fixed table of views; the two rows for mode 0 carry opposite
 * tests of `LevelEnd`, so exactly one of them holds.
 */
#include "game/camera/SmoothFollow.h"

#include <array>

#include "game/camera/CameraState.h"

namespace furrow::game {

namespace {
bool levelEnded(const Component& camera) { return CameraState::of(camera).LevelEnd; }
bool levelGoingOn(const Component& camera) { return !CameraState::of(camera).LevelEnd; }

constexpr std::array<FollowCamera::View, 5> kViews{{
    {0, levelGoingOn, "Pivot", 13, 4},
    {0, levelEnded, "Pivot", 20, 6},
    {1, nullptr, "PivotRight", 13, 4},
    {2, nullptr, "PivotUp", 1, 0.4f},
    {3, nullptr, "PivotLeft", 13, 4},
}};
}  // namespace

void SmoothFollow::describe(Type<SmoothFollow>& t) {
  t.field("vehicle", &SmoothFollow::vehicle);
  describeFollow(t);
}

// The table has static storage, so the returned span stays valid after the call.
std::span<const FollowCamera::View> SmoothFollow::views() const { return kViews; }

}  // namespace furrow::game
