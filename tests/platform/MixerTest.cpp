// The sound mix: volumes, looping, continuity across frames and restarts, glides, band-limited
// resampling, placing in stereo and the limiter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/platform/mixer.h"
#include "support/SceneFixture.h"
#include "support/Spectrum.h"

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
  // The left channel of the next `n` frames; sources that are not spatial are the same in both.
  std::vector<float> mix(size_t n) {
    std::vector<float> out = mixStereo(n), left(n);
    for (size_t i = 0; i < n; ++i) {
      left[i] = out[2 * i];
      EXPECT_FLOAT_EQ(out[2 * i + 1], left[i]) << "frame " << i;
    }
    return left;
  }
  std::vector<float> mixStereo(size_t n) {
    std::vector<float> out(2 * n, 9.0f);
    fx.engine().audio().place();
    mixer.mix(fx.engine().audio().playing(), fx.engine().assets(), out);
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
  source->stop();  // (a restart while sounding would carry the old level's short decay)
  source->play();
  EXPECT_FLOAT_EQ(mix(1)[0], 0.5f * 0.5f * 0.2f);
  source->stop();
  EXPECT_FLOAT_EQ(mix(1)[0], 0) << "a stopped source is silent, and the buffer is cleared";
}

TEST_F(MixerTest, ClipsEndOrLoopAndRunOnAcrossFrames) {
  useRamp(10);
  source->play();
  auto first = mix(6);
  EXPECT_FLOAT_EQ(first[5], 0.005f);
  fx.engine().audio().advance(0.006f, fx.engine().assets());
  auto rest = mix(6);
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
  mix(300);
  fx.engine().audio().advance(0.3f, fx.engine().assets());
  source->play();  // back to the start
  auto again = mix(41);
  EXPECT_NEAR(again[40], 0.040f, 1e-6f) << "from the clip's start, once the cut-off sound has died away";
}

// A tone played at another rate or pitch comes out at the right frequency and at its level, with
// no image of it left (a plain interpolation leaves one at the device rate minus the tone), and a
// tone raised past the top of the band is filtered away rather than folded back down into it.
TEST_F(MixerTest, ResamplingIsBandLimited) {
  struct Case {
    int clipRate, deviceRate;
    float pitch, toneHz;
  } cases[] = {
      {22050, 48000, 1, 5000},     // an old clip made at a low rate
      {48000, 44100, 1, 12000},    // a device that runs at another rate
      {48000, 48000, 1.7f, 4000},  // an engine revving up
      {48000, 48000, 0.6f, 9000},  // and down
      {48000, 48000, 3, 9000},     // 27 kHz asked of a 48 kHz device: gone, not folded to 21 kHz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " -> " << c.deviceRate << " at pitch " << c.pitch);
    AudioClip tone;
    tone.sampleRate = c.clipRate;
    for (int i = 0; i < c.clipRate; ++i)
      tone.samples.push_back(0.5f * std::sin(2 * kPi * c.toneHz * static_cast<float>(i) / c.clipRate));
    fx.engine().assets().addClip("tone", tone);
    source->clip = "tone";
    source->loop = true;
    source->pitch = c.pitch;
    source->play();
    platform::Mixer m(c.deviceRate);
    std::vector<float> out(size_t{2} * 16384), left(8192);
    fx.engine().audio().place();
    m.mix(fx.engine().audio().playing(), fx.engine().assets(), out);
    for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * (i + 8192)];  // past the start
    const double heard = c.toneHz * c.pitch, rate = c.deviceRate;
    if (heard < 0.4 * rate) {
      EXPECT_NEAR(test::toneLevel(left, heard, rate), 0.5, 0.03);
    }
    // Where a frequency beyond the device's band would be heard: folded back into it.
    auto fold = [&](double hz) {
      hz = std::fmod(hz, rate);
      return hz > rate / 2 ? rate - hz : hz;
    };
    std::vector<double> images = {fold((c.clipRate - c.toneHz) * c.pitch)};
    if (heard >= rate / 2) images.push_back(fold(heard));
    for (double image : images) EXPECT_LT(test::toneLevel(left, image, rate), 0.5e-3) << "-60 dB at " << image << " Hz";
  }
}

// A change of volume or pitch between two mixes glides over the second one instead of stepping.
TEST_F(MixerTest, VolumeAndPitchGlideOverTheNextBuffer) {
  AudioClip flat;
  flat.sampleRate = 1000;
  flat.samples.assign(4000, 0.5f);
  fx.engine().assets().addClip("flat", flat);
  source->clip = "flat";
  source->play();
  mix(10);
  source->volume = 0;
  auto fade = mix(10);
  EXPECT_NEAR(fade.front(), 0.45f, 1e-4f) << "one tenth of the way down after the first frame";
  EXPECT_NEAR(fade.back(), 0, 1e-6f);
  for (size_t i = 1; i < fade.size(); ++i) EXPECT_LT(fade[i], fade[i - 1]);

  useRamp(4000);  // the place in the clip shows how fast the voice runs
  source->volume = 1;
  source->play();
  mix(100);  // 0 .. 0.099
  source->pitch = 2;
  auto faster = mix(100);
  float firstStep = faster[1] - faster[0], lastStep = faster[99] - faster[98];
  EXPECT_NEAR(firstStep, 0.00102f, 1e-4f);
  EXPECT_NEAR(lastStep, 0.002f, 1e-4f);
}

// A voice cut short (restarted, stopped, gone with its scene) dies away over about 2 ms from where
// it was instead of dropping to nothing, which would click.
TEST_F(MixerTest, AVoiceCutShortDiesAwayInsteadOfDropping) {
  useRamp(1000);
  source->loop = true;
  source->play();
  EXPECT_FLOAT_EQ(mix(500)[499], 0.499f);
  source->play();  // again from the start, where the ramp is 0
  auto restarted = mix(20);
  EXPECT_NEAR(restarted[0], 0.499f, 1e-4f) << "it goes on from where it was";
  EXPECT_LT(restarted[4], 0.1f);
  EXPECT_NEAR(restarted[19], 0.019f, 1e-3f) << "and what is left is the new start";

  source->stop();
  float left = 0, right = 0;
  fx.engine().audio().takeReleased(left, right);
  EXPECT_NEAR(left, 0.019f, 1e-4f);
  EXPECT_FLOAT_EQ(right, left);
  mixer.release(left, right);
  auto stopped = mix(20);
  EXPECT_NEAR(stopped[0], 0.019f, 1e-4f);
  for (size_t i = 1; i < stopped.size(); ++i) EXPECT_LT(stopped[i], stopped[i - 1]);
  EXPECT_LT(stopped[19], 1e-4f);
  fx.engine().audio().takeReleased(left, right);
  EXPECT_EQ(left, 0) << "taken once";
}

// After the device ran out (a stalled frame) the sound comes back from silence over a few
// milliseconds instead of jumping in with a click.
TEST_F(MixerTest, AfterTheDeviceRanOutTheSoundFadesBackIn) {
  AudioClip flat;
  flat.sampleRate = 1000;
  flat.samples.assign(1000, 0.5f);
  fx.engine().assets().addClip("flat", flat);
  source->clip = "flat";
  source->loop = true;
  source->play();
  mix(10);
  mixer.fadeIn();
  auto back = mix(200);
  EXPECT_LT(back.front(), 0.01f);
  for (size_t i = 1; i < 96; ++i) EXPECT_GT(back[i], back[i - 1]);
  EXPECT_FLOAT_EQ(back[150], 0.5f);
  EXPECT_FLOAT_EQ(mix(1)[0], 0.5f) << "only the one mix fades";
}

// A spatial source is louder in the ear on its side and quieter with distance; beyond its range it
// is silent. The listener here stands at the origin facing +z.
TEST_F(MixerTest, SpatialSourcesArePannedAndFallOffWithDistance) {
  fx.load(R"({ "objects": [ { "name": "Ears", "components": [ { "type": "AudioListener" } ] },
      { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "", "playOnAwake": false,
        "spatial": true, "minDistance": 2, "maxDistance": 50 } ] } ] })");
  source = &fx.component<AudioSource>("Speaker");
  AudioClip flat;
  flat.sampleRate = 1000;
  flat.samples.assign(1000, 0.5f);
  fx.engine().assets().addClip("flat", flat);
  source->clip = "flat";
  source->play();
  struct Case {
    Vec3 at;
    float left, right;  // expected levels, with 0.01 leeway
  } cases[] = {
      {{0, 0, 1}, 0.5f, 0.5f},         // ahead, within full-volume range
      {{0, 0, -8}, 0.125f, 0.125f},    // behind, four times the full-volume range
      {{10, 0, 0}, 0.0309f, 0.1f},     // right: the left ear keeps a share
      {{-10, 0, 0}, 0.1f, 0.0309f},    // left
      {{0, 0, 45}, 0.0111f, 0.0111f},  // inside the last fifth of the range: fading
      {{0, 0, 60}, 0, 0},              // out of range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
    fx.object("Speaker").transform().setPosition(c.at);
    source->stop();  // a new start takes the new place at once, with nothing of the old one left
    source->play();
    auto out = mixStereo(1);
    EXPECT_NEAR(out[0], c.left, 0.01f);
    EXPECT_NEAR(out[1], c.right, 0.01f);
  }
  fx.object("Ears").transform().setPosition(Vec3(0, 0, 60));
  source->stop();
  source->play();
  EXPECT_NEAR(mixStereo(1)[0], 0.5f, 0.01f) << "the listener moved up to the source";
}

// Loud sounds together are turned down by the limiter, not clipped: the mix never reaches full
// scale, and a loud tone keeps its shape (clipping it would add strong odd harmonics).
TEST_F(MixerTest, LoudSoundsTogetherAreLimitedNotClipped) {
  AudioClip loud;
  loud.sampleRate = 48000;
  for (int i = 0; i < 48000; ++i)
    loud.samples.push_back(0.9f * std::sin(2 * kPi * 1000 * static_cast<float>(i) / 48000));
  fx.engine().assets().addClip("loud", loud);
  source->clip = "loud";
  source->loop = true;
  source->play();
  auto& second = fx.scene().createObject("Other").addComponent<AudioSource>();
  second.clip = "loud";
  second.loop = true;
  second.play();
  platform::Mixer m(48000);
  std::vector<float> out(size_t{2} * 24000), left(12000);
  fx.engine().audio().place();
  m.mix(fx.engine().audio().playing(), fx.engine().assets(), out);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.7f) << "still loud";
  for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * (i + 12000)];
  double fundamental = test::toneLevel(left, 1000, 48000);
  EXPECT_LT(test::toneLevel(left, 3000, 48000), 1e-3 * fundamental);
}

}  // namespace
}  // namespace furrow::test
