// The level hand-off: how every deciding component ends a level. The fade tweens the overlay tagged
// "FadingBg" to opaque over 1 s; the deciding component then calls one of its own methods by name
// after a delay, and that method runs the result step (store the result key, load "GameOver").
#pragma once

#include <string>
#include <string_view>

#include "game/state/LevelBests.h"

namespace furrow {
class Component;
class GameObject;
}  // namespace furrow

namespace furrow::game::handoff {

inline constexpr float kFadeSeconds = 1.0f;
inline constexpr float kResultDelay = 1.7f;

// Tweens the overlay's image alpha to `alpha` over `seconds`.
void fade(GameObject& overlay, float alpha = 1.0f, float seconds = kFadeSeconds);
// Fade (if asked) and the delayed call of `method` on `self`. While a call of `method` is already
// pending the fade is not started again (the running one finishes on time); the call is always
// scheduled, and the first one due ends the level.
void decide(Component& self, GameObject* overlay, bool withFade, std::string_view method, float delay = kResultDelay);

// The result steps, in the order the calling component performs them.
enum class Order { KeyThenLoad, LoadThenKey };
// "LevelSuccess" := 1, load "GameOver"; in the gameplay scene the stars and earning are written first.
void pass(Component& self, Order order = Order::KeyThenLoad);
void fail(Component& self, Order order = Order::KeyThenLoad);  // "TimesUp" := 2, load "GameOver"

// The level time and target time of the last pass (negative seconds: none yet).
struct LevelTimes {
  float seconds = -1, target = 0;
  BestChange best;  // what the pass did to the level's best
};
// What the results screen is told about the level just ended (a part of the run state).
struct HandOffState {
  std::string failureReason;
  LevelTimes lastTimes;
};
// Why the level is being lost, as the results screen says it (a key of the text table). The deciding
// component notes the reason when it decides (the level ends later, after the fade); a level's
// start clears it. Empty: no reason was noted.
std::string& failureReason(const Component& self);
// The level times of the run's last pass.
LevelTimes& lastTimes(const Component& self);
// The reason for touching a thing with this tag: "TrafficCar", "fail" (water: the pond, the
// ditch), "Fail" (a hazard); null for other tags.
const char* reasonForTag(std::string_view tag);
inline constexpr const char* kCrashed = "fail.crashed";
inline constexpr const char* kOutOfFuel = "fail.outOfFuel";
inline constexpr const char* kHitHazard = "fail.hazard";
inline constexpr const char* kInWater = "fail.water";
inline constexpr const char* kHitByTraffic = "fail.traffic";

}  // namespace furrow::game::handoff
