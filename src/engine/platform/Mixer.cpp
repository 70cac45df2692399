/*
 * Mixes the playing sources into one mono buffer: each clip is resampled by linear interpolation
 * and added in, and the sum is clamped at the end. Voices carry a fractional clip position between
 * calls. Each call builds a fresh voice map from the sources it mixed, so one that stops playing
 * loses its place.
 */
#include "engine/platform/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/audio.h"

namespace furrow::platform {

namespace {
// The mixer expects each play head where the audio system's advance puts it (the same float sums);
// one found elsewhere has been moved: the source was started again.
constexpr float kJump = 1e-4f;
}  // namespace

void Mixer::mix(const std::vector<AudioSource*>& playing, const Assets& assets, float frameSeconds,
                std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::map<const AudioSource*, Voice> next;
  for (AudioSource* s : playing) {
    const AudioClip* clip = assets.clip(s->clip);
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) continue;
    const auto count = static_cast<double>(clip->samples.size());
    const float length = clip->length();
    Voice v;
    auto it = voices_.find(s);
    if (it != voices_.end() && std::fabs(s->playhead() - it->second.expected) <= kJump)
      v = it->second;
    else
      v.position = static_cast<double>(s->playhead()) * clip->sampleRate;
    const float gain = std::max(s->volume, 0.0f) * (s->music ? music_ : effects_);
    // A 22050 Hz clip on a 44100 Hz device steps by 0.5, so every other output falls midway
    // between two clip samples.
    const double step = static_cast<double>(clip->sampleRate) / rate_;
    for (float& sample : out) {
      if (v.position >= count) {
        if (!s->loop) break;
        v.position = std::fmod(v.position, count);
      }
      auto i = static_cast<size_t>(v.position);
      float t = static_cast<float>(v.position - static_cast<double>(i));
      float a = clip->samples[i];
      // After the last sample a loop blends towards its first sample, a single play towards
      // silence.
      float b = i + 1 < clip->samples.size() ? clip->samples[i + 1] : (s->loop ? clip->samples[0] : 0.0f);
      sample += gain * (a + (b - a) * t);
      v.position += step;
    }
    v.expected = s->playhead() + frameSeconds;
    // With a 2 s loop, a head at 1.95 and a 0.1 s frame, the next head is expected at 0.05.
    if (s->loop && length > 0) v.expected = std::fmod(v.expected, length);
    next[s] = v;
  }
  voices_ = std::move(next);
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace furrow::platform
