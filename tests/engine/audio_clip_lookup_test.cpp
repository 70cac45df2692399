// A playing source keeps the clip it looked up while nothing changes, and follows a new clip put
// under its name, or a new name, at the next frame.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/audio.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

AudioClip silence(float seconds) {
  AudioClip c;
  c.samples.assign(static_cast<size_t>(seconds * static_cast<float>(c.sampleRate)), 0.0f);
  return c;
}

TEST(AudioClipLookup, APlayingSourceFollowsAClipReplacedUnderItsNameOrARenamedClip) {
  SceneFixture fx;  // 60 frames a second
  fx.load(R"({ "objects": [ { "name": "Speaker" } ] })");
  Assets& assets = fx.engine().assets();
  assets.addClip("beep", silence(1.0f));
  assets.addClip("blip", silence(0.05f));
  auto& source = fx.scene().createObject("Source").addComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = "beep";
  source.play();
  fx.frames(12);  // 0.2 s of the 1 s clip
  ASSERT_TRUE(source.isPlaying());

  assets.addClip("beep", silence(0.1f));  // shorter than the playhead already is
  fx.frames(1);
  EXPECT_FALSE(source.isPlaying()) << "the replaced clip was not looked up again";

  source.clip = "beep";
  assets.addClip("beep", silence(1.0f));
  source.play();
  fx.frames(6);  // 0.1 s
  ASSERT_TRUE(source.isPlaying());
  source.clip = "blip";  // 0.05 s long
  fx.frames(1);
  EXPECT_FALSE(source.isPlaying()) << "the new name was not looked up";
}

}  // namespace
}  // namespace furrow::test
