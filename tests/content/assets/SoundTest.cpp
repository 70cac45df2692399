#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/Assets.h"
#include "engine/assets.h"
#include "support/Spectrum.h"

namespace furrow::content::assets {
namespace {

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  bool loops;
  float maxPitch = 1;  // the highest the game plays it at
  bool steady = true;  // a loop of an even level (not sparse calls)
};

const Expected kClips[] = {
    {"music", 60, 75, true, 1, false},  // its last notes end before the seam
    {"click", 0.02f, 0.2f, false},
    {"horn", 0.3f, 1.5f, false},
    {"fail", 0.5f, 3, false},
    {"complete", 0.5f, 3, false},
    {"saw", 0.5f, 4, true, 1.4f},
    {"engine", 0.5f, 4, true, 2.0f},
    {"harvester_engine", 0.5f, 4, true, 1.7f},
    {"hydraulics", 0.5f, 4, true, 1.1f},
    {"spray", 0.5f, 4, true, 1.1f},
    {"rumble", 0.5f, 4, true, 1.1f},
    {"wind", 4, 12, true},
    {"birds", 4, 12, true, 1, false},
    {"step_grass", 0.05f, 0.3f, false, 1.08f},
    {"step_road", 0.05f, 0.3f, false, 1.08f},
    {"camel_step", 0.1f, 0.5f, false, 1.08f},
    {"camel_grunt", 0.4f, 2, false},
    {"dog_bark", 0.2f, 1, false, 1.08f},
    {"cow_moo", 0.5f, 2.5f, false, 1.08f},
    {"crash", 0.5f, 2, false},
};

// Clips are made when first played, each from its own place in the shared noise: the order in which
// a run happens to ask for them must not change a sample.
TEST(Sounds, ClipsAreTheSameInWhateverOrderTheyAreFirstAskedFor) {
  Assets inOrder, reversed;
  makeAll(inOrder);
  makeAll(reversed);
  for (auto e = std::rbegin(kClips); e != std::rend(kClips); ++e) ASSERT_NE(reversed.clip(e->name), nullptr);
  for (const Expected& e : kClips) {
    const AudioClip* a = inOrder.clip(e.name);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->samples == reversed.clip(e.name)->samples) << e.name;
  }
}

TEST(Sounds, ClipsAreAudibleInRangeAndStartAndEndAtRest) {
  Assets assets;
  makeAll(assets);
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    const AudioClip* c = assets.clip(e.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sampleRate, 48000);  // the device's rate: played sample for sample
    EXPECT_GE(c->length(), e.minSeconds);
    EXPECT_LE(c->length(), e.maxSeconds);
    ASSERT_FALSE(c->samples.empty());
    double energy = 0;
    float peak = 0;
    bool finite = true;
    for (float v : c->samples) {
      finite = finite && std::isfinite(v);
      energy += static_cast<double>(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.2f);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(c->samples.size())), 0.02);
    // Starting or stopping away from zero clicks; for a looping clip so does the seam.
    EXPECT_LT(std::fabs(c->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(c->samples.back()), 0.01f);
    if (e.loops) {
      EXPECT_LT(std::fabs(c->samples.back() - c->samples.front()), 0.02f);
    }
  }
}

// A minute of music goes by before it repeats: no two of its two-bar stretches (about 3.9 s) sound
// the same, so a field worked for a minute and a half hears the loop's seam once at most.
TEST(Sounds, TheMusicPlaysAMinuteBeforeAnythingRepeats) {
  Assets assets;
  makeAll(assets);
  const AudioClip* c = assets.clip("music");
  ASSERT_NE(c, nullptr);
  ASSERT_GE(c->length(), 60.0f);
  const size_t stretch = static_cast<size_t>(8 * 60.0 / 124 * c->sampleRate);  // two bars at 124 a minute
  const size_t count = c->samples.size() / stretch;
  auto at = [&](size_t k, size_t i) { return static_cast<double>(c->samples[k * stretch + i]); };
  for (size_t a = 0; a < count; ++a)
    for (size_t b = a + 1; b < count; ++b) {
      double ab = 0, aa = 0, bb = 0;
      for (size_t i = 0; i < stretch; ++i)
        ab += at(a, i) * at(b, i), aa += at(a, i) * at(a, i), bb += at(b, i) * at(b, i);
      EXPECT_LT(ab / std::sqrt(aa * bb), 0.9) << "stretches " << a << " and " << b << " sound alike";
    }
}

// A loop's seam must not be a silent gap either: the level a few milliseconds either side of it is
// the clip's usual level, so the fade at the ends is short.
TEST(Sounds, LoopsStayLoudRightUpToTheirSeam) {
  Assets assets;
  makeAll(assets);
  for (const Expected& e : kClips) {
    if (!e.loops || !e.steady) continue;
    const char* name = e.name;
    SCOPED_TRACE(name);
    const AudioClip* c = assets.clip(name);
    ASSERT_NE(c, nullptr);
    const size_t n = c->samples.size(), window = 48000 / 100;  // 10 ms
    auto rms = [&](size_t from) {
      double sum = 0;
      for (size_t i = from; i < from + window; ++i) sum += static_cast<double>(c->samples[i]) * c->samples[i];
      return std::sqrt(sum / static_cast<double>(window));
    };
    double middle = rms(n / 2);
    EXPECT_GT(rms(0), 0.4 * middle);
    EXPECT_GT(rms(n - window), 0.4 * middle);
  }
}

// Played at the highest pitch the game asks of it, no clip reaches above 18 kHz by more than
// -60 dB of its strongest part, so the mix has nothing up there to fold or to hiss.
TEST(Sounds, ClipsStayInsideTheBandAtEveryPitchTheyArePlayedAt) {
  Assets assets;
  makeAll(assets);
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    const AudioClip* c = assets.clip(e.name);
    ASSERT_NE(c, nullptr);
    EXPECT_LT(test::levelAboveDb(c->samples, 18000 / e.maxPitch, c->sampleRate, 2048), -60);
  }
}

}  // namespace
}  // namespace furrow::content::assets
