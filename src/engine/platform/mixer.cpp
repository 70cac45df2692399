#include "engine/platform/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/audio.h"

namespace furrow::platform {

namespace {

// The resampling filter: a Kaiser-windowed sinc reaching kHalf clip samples either side, kept as a
// table of kSteps entries a sample and read with linear steps. Its pass band ends near 15 kHz at a
// 48 kHz output and everything from about 25 kHz up (the images a plain interpolation leaves) is
// some 70 dB down. Raising the pitch widens the filter by the pitch, so a clip played faster is
// band-limited to the device rate too rather than folding its top back down.
constexpr int kHalf = 10;
constexpr int kSteps = 64;
constexpr double kCutoff = 0.84;  // of the (lower) sample rate: the filter's edge sits at 0.42 of it
constexpr double kBeta = 7.0;

double besselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

struct Kernel {
  std::array<float, kHalf * kSteps + 2> v{};
  Kernel() {
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < v.size(); ++i) {
      double x = static_cast<double>(i) / kSteps;
      if (x >= kHalf) continue;
      double y = kCutoff * x;
      double sinc = y == 0 ? 1 : std::sin(pi * y) / (pi * y);
      double r = x / kHalf;
      v[i] = static_cast<float>(kCutoff * sinc * besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta));
    }
  }
  float operator()(double ax) const {
    double f = ax * kSteps;
    auto i = static_cast<size_t>(f);
    if (i + 1 >= v.size()) return 0;
    float t = static_cast<float>(f - static_cast<double>(i));
    return v[i] + (v[i + 1] - v[i]) * t;
  }
};

const Kernel& kernel() {
  static const Kernel k;
  return k;
}

// Sample k of a clip; outside it, the clip again when it loops and silence when it does not.
inline float at(const std::vector<float>& d, int64_t k, bool loop) {
  auto n = static_cast<int64_t>(d.size());
  if (k >= 0 && k < n) return d[static_cast<size_t>(k)];
  if (!loop) return 0;
  k %= n;
  return d[static_cast<size_t>(k < 0 ? k + n : k)];
}

// The clip's value at `pos` (in clip samples) when read `step` samples per output sample.
float read(const std::vector<float>& d, double pos, double step, bool loop) {
  double whole = std::floor(pos);
  auto i0 = static_cast<int64_t>(whole);
  if (pos == whole && step == 1.0) return at(d, i0, loop);  // at the clip's own rate: the sample itself
  const Kernel& k = kernel();
  double scale = step > 1 ? 1 / step : 1;
  auto reach = static_cast<int64_t>(std::ceil(kHalf / scale));
  double acc = 0;
  for (int64_t j = i0 - reach + 1; j <= i0 + reach; ++j) {
    double ax = std::fabs(static_cast<double>(j) - pos) * scale;
    if (ax >= kHalf) continue;
    acc += static_cast<double>(at(d, j, loop)) * k(ax);
  }
  return static_cast<float>(acc * scale);
}

}  // namespace

Mixer::Mixer(int deviceRate) : rate_(deviceRate) { kernel(); }

void Mixer::mix(const std::vector<AudioSource*>& playing, const Assets& assets, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  const size_t frames = out.size() / 2;
  for (AudioSource* s : playing) {
    const AudioClip* clip = assets.clip(s->clip);
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || frames == 0) continue;
    mixVoice(*s, *clip, out);
  }
  addTails(out);
  limit(out);
  for (size_t i = 0; fadeFrames_ > 0 && i < frames; ++i, --fadeFrames_) {
    const float g = 1.0f - static_cast<float>(fadeFrames_) / static_cast<float>(kFadeFrames + 1);
    out[2 * i] *= g;
    out[2 * i + 1] *= g;
  }
}

void Mixer::mixVoice(AudioSource& s, const AudioClip& clip, std::span<float> out) {
  const size_t frames = out.size() / 2;
  const std::vector<float>& d = clip.samples;
  const auto count = static_cast<double>(d.size());
  AudioSource::Voice& v = s.voice();
  const float level = s.music ? music_ : effects_;
  const float left = s.gainLeft() * level, right = s.gainRight() * level, pitch = s.mixPitch();
  if (v.starts != s.starts()) {  // a new start: from the play head, at the values asked for
    release(v.lastLeft, v.lastRight);
    v.lastLeft = v.lastRight = 0;
    v.starts = s.starts();
    v.position = std::clamp(static_cast<double>(s.playhead()) * clip.sampleRate, 0.0, count);
    v.gainLeft = left;
    v.gainRight = right;
    v.pitch = pitch;
  }
  const double rateRatio = static_cast<double>(clip.sampleRate) / rate_;
  const auto n = static_cast<float>(frames);
  if (left == 0 && right == 0 && v.gainLeft == 0 && v.gainRight == 0) {
    // Silent (out of range, or turned right down): it only moves on.
    v.position += 0.5 * (v.pitch + pitch) * rateRatio * static_cast<double>(frames);
    if (v.position >= count && s.loop) v.position = std::fmod(v.position, count);
    v.pitch = pitch;
    v.lastLeft = v.lastRight = 0;
    return;
  }
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= count) {
      if (!s.loop) {
        v.lastLeft = v.lastRight = 0;  // the clip's own end: nothing cut short
        break;
      }
      v.position = std::fmod(v.position, count);
    }
    const float t = static_cast<float>(i + 1) / n;
    const double step = static_cast<double>(v.pitch + (pitch - v.pitch) * t) * rateRatio;
    const float x = read(d, v.position, step, s.loop);
    v.lastLeft = (v.gainLeft + (left - v.gainLeft) * t) * x;
    v.lastRight = (v.gainRight + (right - v.gainRight) * t) * x;
    out[2 * i] += v.lastLeft;
    out[2 * i + 1] += v.lastRight;
    v.position += step;
  }
  v.gainLeft = left;
  v.gainRight = right;
  v.pitch = pitch;
}

void Mixer::addTails(std::span<float> out) {
  if (tailLeft_ == 0 && tailRight_ == 0) return;
  const size_t frames = out.size() / 2;
  const float fall = std::exp(-1.0f / (0.002f * static_cast<float>(rate_)));
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] += tailLeft_;
    out[2 * i + 1] += tailRight_;
    tailLeft_ *= fall;
    tailRight_ *= fall;
  }
  if (std::fabs(tailLeft_) + std::fabs(tailRight_) < 1e-6f) tailLeft_ = tailRight_ = 0;
}

void Mixer::limit(std::span<float> out) {
  // The whole buffer is mixed before any of it is heard, so the limiter looks ahead within it:
  // a backward pass lets the gain start down a short ramp before each loud frame, and a forward
  // pass lets it come back up over a few tenths of a second. Nothing is delayed, and the hard
  // bound after it only catches rounding.
  const float ramp = 1.0f / kRampFrames;
  const float release = 1.0f - std::exp(-1.0f / (0.25f * static_cast<float>(rate_)));
  const size_t frames = out.size() / 2;
  for (size_t c0 = 0; c0 < frames; c0 += kChunk) {
    const size_t c1 = std::min(frames, c0 + kChunk);
    float next = 1;
    for (size_t i = c1; i-- > c0;) {
      const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
      const float need = peak > kThreshold ? kThreshold / peak : 1.0f;
      next = std::min(need, next + ramp);
      needs_[i - c0] = next;
    }
    for (size_t i = c0; i < c1; ++i) {
      const float need = needs_[i - c0];
      limiterGain_ = need < limiterGain_ ? need : limiterGain_ + (need - limiterGain_) * release;
      out[2 * i] = std::clamp(out[2 * i] * limiterGain_, -kCeiling, kCeiling);
      out[2 * i + 1] = std::clamp(out[2 * i + 1] * limiterGain_, -kCeiling, kCeiling);
    }
  }
}

}  // namespace furrow::platform
