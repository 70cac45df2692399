// Mixing runs every frame and must not allocate (nor, on a device that mixes from its own thread,
// could it): the program's allocations are counted while the mixer and the audio system work
// through a busy scene. Under AddressSanitizer, which owns the allocator, the count is skipped.
// The replacements below pair malloc with free, which GCC cannot see through where it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/platform/mixer.h"
#include "support/SceneFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define FURROW_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FURROW_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef FURROW_COUNT_ALLOCATIONS
#define FURROW_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

#if FURROW_COUNT_ALLOCATIONS
void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace furrow::test {
namespace {

TEST(MixerAllocation, MixingAndAdvancingAllocateNothing) {
  if (!FURROW_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns the allocator";
  SceneFixture fx;
  AudioClip tone, shot;
  tone.sampleRate = 48000;
  shot.sampleRate = 22050;
  for (int i = 0; i < 48000; ++i) tone.samples.push_back(0.3f * std::sin(static_cast<float>(i) * 0.05f));
  shot.samples.assign(2000, 0.2f);
  fx.engine().assets().addClip("tone", tone);
  fx.engine().assets().addClip("shot", shot);
  fx.load(R"({ "objects": [
    { "name": "Ears", "components": [ { "type": "AudioListener" } ] },
    { "name": "Engine", "position": [5, 0, 10], "components": [
      { "type": "AudioSource", "clip": "tone", "loop": true, "spatial": true, "pitch": 1.3 } ] },
    { "name": "Music", "components": [ { "type": "AudioSource", "clip": "tone", "loop": true, "music": true } ] },
    { "name": "Far", "position": [0, 0, 500], "components": [
      { "type": "AudioSource", "clip": "tone", "loop": true, "spatial": true } ] },
    { "name": "Shot", "components": [ { "type": "AudioSource", "clip": "shot", "playOnAwake": false } ] }
  ] })");
  AudioSource& engine = fx.component<AudioSource>("Engine");
  AudioSource& shotSource = fx.component<AudioSource>("Shot");
  platform::Mixer mixer(44100);
  std::vector<float> out(size_t{2} * 735);
  AudioSystem& audio = fx.engine().audio();
  // Only the mixing and the advance are counted: starting a source (a game action, traced in the
  // tests) is not part of them.
  auto frame = [&](int f) {
    engine.pitch = 1 + 0.5f * std::sin(static_cast<float>(f) * 0.1f);
    if (f % 20 == 0) shotSource.play();  // starts, and ends again along the way
    counting = true;
    audio.place();
    mixer.mix(audio.playing(), fx.engine().assets(), out);
    audio.advance(1.0f / 60, fx.engine().assets());
    counting = false;
  };
  frame(1);  // the first use of the filter's table
  allocations = 0;
  for (int f = 2; f < 200; ++f) frame(f);
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_FALSE(shotSource.isPlaying()) << "the last shot ended inside the counted part";
}

}  // namespace
}  // namespace furrow::test
