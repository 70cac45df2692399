// A crash is felt: it is heard (the crash clip, louder the harder), seen as a burst of dust where
// the vehicle hit, and the camera takes a knock that dies away, all scaled by the impact. Played in
// the shipped levels, as a player crashes.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/render_components.h"
#include "game/camera/CameraShake.h"
#include "game/effects/CrashKnock.h"
#include "scenes/ShippedLevel.h"

namespace furrow {
namespace {

using test::ShippedLevel;

struct Knock {
  float strength = 0, volume = 0, shake = 0;
  int dust = 0;
  float moved = 0;  // how far the camera moved while the game stood still under the dialogue
  float after = 0;  // and in a frame a second later
};

// Drives with `throttle` and `steer` held until the crash offers its second chance; what the crash
// made of the vehicle's sound, its dust and the camera, there and then.
Knock crash(int level, float throttle, float steer) {
  ShippedLevel play(level);
  play.drive(throttle, steer);
  EXPECT_TRUE(play.until([&] { return play.dialogueShown(); }, 20)) << "drove into nothing";
  Knock k;
  GameObject& vehicle = play.vehicle();
  auto* knock = vehicle.getComponent<game::CrashKnock>();
  if (!knock || !knock->sound.get() || !knock->dust.get()) {
    ADD_FAILURE() << "the vehicle has no crash feedback wired";
    return k;
  }
  k.strength = knock->lastStrength();
  k.volume = knock->sound.get()->isPlaying() ? knock->sound.get()->volume : 0;
  k.dust = knock->dust.get()->pendingBurst();
  GameObject& camera = play.world.object("Main Camera");
  k.shake = camera.getComponent<game::CameraShake>()->strength();
  const Vec3 at = camera.transform().position();
  for (int f = 0; f < 10; ++f) {
    play.world.frames(1);
    k.moved = std::max(k.moved, glm::length(camera.transform().position() - at));
  }
  play.world.seconds(1);
  const Vec3 still = camera.transform().position();
  play.world.frames(1);
  k.after = glm::length(camera.transform().position() - still);
  return k;
}

TEST(CrashFeedback, EveryCrashIsHeardSeenAndFeltInProportionToItsImpact) {
  const Knock fence = crash(4, -1, 0);     // backing into the fence behind the start, at a reversing pace
  const Knock hedge = crash(2, 1, -0.5f);  // flat out into the hedge, turning
  for (const Knock* k : {&fence, &hedge}) {
    EXPECT_GT(k->strength, 0.05f);
    EXPECT_GT(k->volume, 0.0f) << "no crash heard";
    EXPECT_GT(k->dust, 0) << "no dust thrown up";
    EXPECT_GT(k->shake, 0.0f);
    EXPECT_GT(k->moved, 0.02f) << "the camera took no knock";
    EXPECT_LT(k->after, 1e-4f) << "the knock did not die away";
  }
  EXPECT_GT(hedge.strength, fence.strength) << "the faster crash is no harder";
  EXPECT_GT(hedge.volume, fence.volume);
  EXPECT_GT(hedge.dust, fence.dust);
  EXPECT_GT(hedge.moved, fence.moved);
}

}  // namespace
}  // namespace furrow
