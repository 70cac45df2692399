// The sound mix: volumes, looping, resampling, continuity across frames and restarts.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/platform/Mixer.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    fx.load(R"({ "objects": [ { "name": "Speaker", "components": [
        { "type": "AudioSource", "clip": "", "playOnAwake": false } ] } ] })");
    source = &fx.component<AudioSource>("Speaker");
  }
  // A clip at the device rate whose sample i is i / 1000 (so places in it can be read back).
  void useRamp(int samples, int rate = 1000) {
    AudioClip c;
    c.sampleRate = rate;
    for (int i = 0; i < samples; ++i) c.samples.push_back(static_cast<float>(i) / 1000.0f);
    fx.engine().assets().addClip("ramp", c);
    source->clip = "ramp";
  }
  std::vector<float> mix(size_t n, float frameSeconds = 0) {
    std::vector<float> out(n, 9.0f);
    mixer.mix(fx.engine().audio().playing(), fx.engine().assets(), frameSeconds, out);
    return out;
  }

  SceneFixture fx;
  AudioSource* source = nullptr;
  platform::Mixer mixer{1000};
};

TEST_F(MixerTest, VolumesMultiplyAndTheMusicHasItsOwn) {
  AudioClip flat;
  flat.sampleRate = 1000;
  flat.samples.assign(100, 0.5f);
  fx.engine().assets().addClip("flat", flat);
  source->clip = "flat";
  source->volume = 0.5f;
  source->play();
  mixer.setVolumes(0.2f, 0.8f);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.5f * 0.8f);
  source->music = true;
  source->play();
  EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.5f * 0.2f);
  source->stop();
  EXPECT_FLOAT_EQ(mix(1)[0], 0) << "a stopped source is silent, and the buffer is cleared";
}

TEST_F(MixerTest, ClipsEndOrLoopAndRunOnAcrossFrames) {
  useRamp(10);
  source->play();
  auto first = mix(6, 0.006f);
  EXPECT_FLOAT_EQ(first[5], 0.005f);
  fx.engine().audio().advance(0.006f, fx.engine().assets());
  auto rest = mix(6, 0.006f);
  EXPECT_FLOAT_EQ(rest[0], 0.006f) << "the second frame goes on where the first stopped";
  EXPECT_FLOAT_EQ(rest[3], 0.009f);
  EXPECT_FLOAT_EQ(rest[4], 0) << "the clip has ended";

  source->loop = true;
  source->play();
  auto looped = mix(13);
  EXPECT_FLOAT_EQ(looped[9], 0.009f);
  EXPECT_FLOAT_EQ(looped[10], 0);  // round again
  EXPECT_FLOAT_EQ(looped[12], 0.002f);
}

TEST_F(MixerTest, ARestartPlaysFromTheStart) {
  useRamp(1000);
  source->play();
  mix(300, 0.3f);
  fx.engine().audio().advance(0.3f, fx.engine().assets());
  source->play();  // back to the start
  EXPECT_FLOAT_EQ(mix(1)[0], 0);
}

TEST_F(MixerTest, ClipsAreResampledToTheDeviceRate) {
  useRamp(100, 500);  // half the device rate: each clip sample lasts two device samples
  source->play();
  auto out = mix(4);
  EXPECT_FLOAT_EQ(out[0], 0);
  EXPECT_FLOAT_EQ(out[1], 0.0005f);  // halfway between samples 0 and 1
  EXPECT_FLOAT_EQ(out[2], 0.001f);
}

TEST_F(MixerTest, LoudSoundsTogetherAreClipped) {
  AudioClip loud;
  loud.sampleRate = 1000;
  loud.samples.assign(10, 0.9f);
  fx.engine().assets().addClip("loud", loud);
  source->clip = "loud";
  source->play();
  auto& second = fx.scene().createObject("Other").addComponent<AudioSource>();
  second.clip = "loud";
  second.play();
  EXPECT_FLOAT_EQ(mix(1)[0], 1.0f);
}

}  // namespace
}  // namespace furrow::test
