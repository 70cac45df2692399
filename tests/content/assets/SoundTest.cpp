#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {
namespace {

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  bool loops;
};

const Expected kClips[] = {
    {"music", 8, 16, true},     {"click", 0.02f, 0.2f, false}, {"horn", 0.3f, 1.5f, false},
    {"fail", 0.5f, 3, false},   {"complete", 0.5f, 3, false},  {"saw", 0.5f, 4, true},
    {"engine", 0.5f, 4, true},
};

TEST(Sounds, ClipsAreAudibleInRangeAndStartAndEndAtRest) {
  Assets assets;
  makeAll(assets);
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    const AudioClip* c = assets.clip(e.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sampleRate, 22050);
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
    EXPECT_GE(peak, 0.3f);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(c->samples.size())), 0.02);
    // Starting or stopping away from zero clicks; for a looping clip so does the seam.
    EXPECT_LT(std::fabs(c->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(c->samples.back()), 0.01f);
    if (e.loops) {
      EXPECT_LT(std::fabs(c->samples.back() - c->samples.front()), 0.02f);
    }
  }
}

// A loop's seam must not be a silent gap either: the level a few milliseconds either side of it is
// the clip's usual level, so the fade at the ends is short.
TEST(Sounds, LoopsStayLoudRightUpToTheirSeam) {
  Assets assets;
  makeAll(assets);
  for (const char* name : {"saw", "engine"}) {
    SCOPED_TRACE(name);
    const AudioClip* c = assets.clip(name);
    ASSERT_NE(c, nullptr);
    const size_t n = c->samples.size(), window = 22050 / 100;  // 10 ms
    auto rms = [&](size_t from) {
      double e = 0;
      for (size_t i = from; i < from + window; ++i) e += static_cast<double>(c->samples[i]) * c->samples[i];
      return std::sqrt(e / static_cast<double>(window));
    };
    double middle = rms(n / 2);
    EXPECT_GT(rms(0), 0.4 * middle);
    EXPECT_GT(rms(n - window), 0.4 * middle);
  }
}

}  // namespace
}  // namespace furrow::content::assets
