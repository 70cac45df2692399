// The sound clips, synthesised at 22050 Hz, mono. Every note has an envelope, so no clip clicks; the
// looping clips ("music", "saw", "engine") hold whole periods of their tones and fade to zero over a
// few milliseconds at both ends, so the loop seam is silent rather than a jump.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

constexpr int kRate = 22050;

// One cycle of a tone colour, the sum of amps[h] sin(2 pi (h + 1) x), kept in a table and read
// with linear steps between entries: within about 1e-4 of computing it, and one table read a sample
// whatever the number of harmonics, which keeps the whole set of clips to a few milliseconds.
class Timbre {
 public:
  explicit Timbre(std::vector<float> harmonics) : v_(kSize + 1, 0.0f) {
    for (int i = 0; i <= kSize; ++i)
      for (size_t h = 0; h < harmonics.size(); ++h)
        v_[i] += harmonics[h] * static_cast<float>(std::sin(2 * 3.14159265358979 * static_cast<double>(h + 1) * i / kSize));
  }
  float operator()(double cycles) const {
    double frac = cycles - static_cast<double>(static_cast<int64_t>(cycles));  // no call to floor()
    if (frac < 0) frac += 1;
    double f = frac * kSize;
    int i = static_cast<int>(f);
    float t = static_cast<float>(f - i);
    return v_[i] + (v_[i + 1] - v_[i]) * t;
  }

 private:
  static constexpr int kSize = 4096;
  std::vector<float> v_;
};

const Timbre& sine() {
  static const Timbre pure({1});
  return pure;
}

// A deterministic noise source, so the clips are the same on every run.
class Noise {
 public:
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
  }

 private:
  uint32_t state_ = 0x9e3779b9u;
};

// The tone colours, made when first used.
const Timbre& mallet() {
  static const Timbre t({1, 0.35f, 0.15f});
  return t;
}
const Timbre& softSquare() {
  static const Timbre t({1, 0, 0.3f, 0, 0.12f});
  return t;
}
const Timbre& buzz() {
  static const Timbre t({1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f});
  return t;
}

struct Envelope {
  float attack = 0.005f, decay = 0.2f, sustain = 0.0f, release = 0.05f;
  float length(float held) const { return held + release; }
};

class Track {
 public:
  explicit Track(float seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0f) {}

  // Adds a note of `freq` Hz starting at `start` s, held for `held` s (then released). A note
  // played again the same way is copied from the first time it was made.
  void note(float start, float held, float freq, float amp, const Timbre& timbre, const Envelope& env, float vibrato = 0) {
    const std::vector<float>& v = rendered(held, freq, timbre, env, vibrato);
    size_t i0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < v.size() && i0 + i < s_.size(); ++i) s_[i0 + i] += amp * v[i];
  }

  // A drum hit: a falling sine (kick) or a noise burst (clap, hat).
  void kick(float start, float amp) {
    size_t i0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(0.16f * kRate);
    const float bodyFall = std::exp(-1.0f / (0.05f * kRate)), pitchFall = std::exp(-1.0f / (0.03f * kRate));
    float body = 1, sweep = 1;
    double cycles = 0;
    for (size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
      cycles += (50 + 90 * sweep) / kRate;  // the pitch drops from 140 Hz to 50 Hz
      s_[i0 + i] += amp * body * sine()(cycles);
      body *= bodyFall;
      sweep *= pitchFall;
    }
  }
  void hiss(float start, float seconds, float amp, float brightness) {
    size_t i0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(seconds * kRate);
    const float fall = std::exp(-4.0f / (seconds * kRate)), rise = 1.0f / (0.002f * kRate);
    float last = 0, decay = 1;
    for (size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
      float x = noise_.next();
      float v = x - brightness * last;  // a crude high-pass: brighter with `brightness` near 1
      last = x;
      s_[i0 + i] += amp * std::min(1.0f, static_cast<float>(i) * rise) * decay * v;
      decay *= fall;
    }
  }

  std::vector<float>& samples() { return s_; }
  Noise& noise() { return noise_; }

  // Scales the loudest sample to `peak`.
  void normalise(float peak) {
    float m = 0;
    for (float v : s_) m = std::max(m, std::fabs(v));
    if (m > 0)
      for (float& v : s_) v *= peak / m;
  }
  // Short fades at both ends: a loop seam without a jump, a one-shot without a click.
  void fadeEnds(float seconds) {
    size_t n = std::min(s_.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
      float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
      s_[i] *= g;
      s_[s_.size() - 1 - i] *= g;
    }
  }
  AudioClip clip() { return AudioClip{kRate, std::move(s_)}; }

 private:
  const std::vector<float>& rendered(float held, float freq, const Timbre& timbre, const Envelope& env, float vibrato) {
    auto key = std::make_tuple(held, freq, &timbre, env.attack, env.decay, env.sustain, env.release, vibrato);
    auto it = notes_.find(key);
    if (it != notes_.end()) return it->second;
    std::vector<float> v(static_cast<size_t>(env.length(held) * kRate));
    const Timbre& sin1 = sine();
    // The decay is a falling exponential: one multiplication a sample instead of exp().
    const float fall = std::exp(-1.0f / (env.decay * kRate));
    float decay = 1, releaseFrom = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      float t = static_cast<float>(i) / kRate, level;
      if (t < env.attack) {
        level = t / env.attack;
      } else {
        level = env.sustain + (1 - env.sustain) * decay;
        decay *= fall;
      }
      if (t < held) {
        releaseFrom = level;
      } else {
        level = std::max(0.0f, releaseFrom * (1 - (t - held) / env.release));
      }
      double cycles = static_cast<double>(freq) * t + (vibrato != 0 ? vibrato * sin1(5.5 * t) / (2 * kPi) : 0.0);
      v[i] = level * timbre(cycles);
    }
    return notes_.emplace(key, std::move(v)).first->second;
  }

  std::vector<float> s_;
  Noise noise_;
  std::map<std::tuple<float, float, const Timbre*, float, float, float, float, float>, std::vector<float>> notes_;
};

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A cheerful tune in C major, eight bars at 140 beats a minute (about 13.7 s): melody, off-beat
// chords, a bass line and a light beat. Every note ends inside the last bar, so the loop is clean.
AudioClip music() {
  const float beat = 60.0f / 140.0f;
  Track t(32 * beat);
  struct Note { float start, length; int key; };
  const Note melody[] = {
      {0, 0.5f, 76},  {0.5f, 0.5f, 79},  {1, 1, 76},      {2, 1, 72},      {3, 0.5f, 74},   {3.5f, 0.5f, 76},
      {4, 1, 74},     {5, 0.5f, 71},     {5.5f, 0.5f, 67}, {6, 1, 71},      {7, 1, 74},      {8, 0.5f, 72},
      {8.5f, 0.5f, 76}, {9, 1, 81},      {10, 1, 79},     {11, 1, 76},     {12, 1, 77},     {13, 0.5f, 76},
      {13.5f, 0.5f, 74}, {14, 2, 72},    {16, 0.5f, 76},  {16.5f, 0.5f, 79}, {17, 1, 84},    {18, 1, 79},
      {19, 1, 76},    {20, 0.5f, 77},    {20.5f, 0.5f, 81}, {21, 1, 84},    {22, 1, 81},     {23, 1, 77},
      {24, 0.5f, 79}, {24.5f, 0.5f, 77}, {25, 0.5f, 76},  {25.5f, 0.5f, 74}, {26, 1, 71},    {27, 1, 74},
      {28, 1, 72},    {29, 1, 67},       {30, 1.5f, 72},
  };
  const Envelope lead{0.01f, 0.25f, 0.35f, 0.08f};
  for (const Note& n : melody) t.note(n.start * beat, n.length * beat * 0.9f, midi(n.key), 0.32f, mallet(), lead);

  struct Chord { int root, a, b, c; };
  const Chord bars[8] = {{48, 60, 64, 67}, {43, 59, 62, 67}, {45, 57, 60, 64}, {41, 57, 60, 65},
                         {48, 60, 64, 67}, {41, 57, 60, 65}, {43, 59, 62, 67}, {48, 60, 64, 67}};
  const Envelope stab{0.005f, 0.08f, 0.2f, 0.05f}, pluck{0.005f, 0.18f, 0.25f, 0.05f};
  for (int bar = 0; bar < 8; ++bar) {
    float b0 = static_cast<float>(bar) * 4 * beat;
    const Chord& c = bars[bar];
    for (float off : {1.0f, 3.0f})
      for (int key : {c.a, c.b, c.c}) t.note(b0 + off * beat, 0.4f * beat, midi(key), 0.09f, softSquare(), stab);
    for (float off : {0.0f, 2.0f}) t.note(b0 + off * beat, 0.85f * beat, midi(c.root), 0.3f, mallet(), pluck);
    for (float off : {0.0f, 2.0f}) t.kick(b0 + off * beat, 0.45f);
    for (float off : {1.0f, 3.0f}) t.hiss(b0 + off * beat, 0.12f, 0.12f, 0.3f);
    for (int h = 0; h < 8; ++h) t.hiss(b0 + static_cast<float>(h) * 0.5f * beat, 0.03f, 0.05f, 0.95f);
  }
  t.normalise(0.8f);
  t.fadeEnds(0.005f);
  return t.clip();
}

AudioClip click() {
  Track t(0.06f);
  t.note(0, 0.001f, 1800, 0.5f, sine(), Envelope{0.001f, 0.008f, 0, 0.04f});
  t.hiss(0, 0.012f, 0.2f, 0.9f);
  t.normalise(0.7f);
  t.fadeEnds(0.001f);
  return t.clip();
}

AudioClip horn() {
  Track t(0.75f);
  const Envelope env{0.02f, 1.0f, 1.0f, 0.08f};
  t.note(0, 0.62f, 392, 0.4f, buzz(), env);
  t.note(0, 0.62f, 494, 0.35f, buzz(), env);
  t.normalise(0.75f);
  t.fadeEnds(0.002f);
  return t.clip();
}

// Four falling notes, the last one long and wobbling.
AudioClip fail() {
  Track t(1.9f);
  const int keys[4] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    bool last = k == 3;
    t.note(0.3f * static_cast<float>(k), last ? 0.8f : 0.24f, midi(keys[k] - 12), 0.4f, buzz(),
           Envelope{0.02f, 0.4f, 0.6f, 0.06f}, last ? 2.0f : 0.0f);
  }
  t.normalise(0.75f);
  t.fadeEnds(0.002f);
  return t.clip();
}

// A short fanfare: a rising arpeggio into a held major chord.
AudioClip complete() {
  Track t(1.5f);
  const Envelope brass{0.015f, 0.3f, 0.6f, 0.15f};
  const int run[3] = {72, 76, 79};
  for (int k = 0; k < 3; ++k) t.note(0.12f * static_cast<float>(k), 0.1f, midi(run[k]), 0.35f, softSquare(), brass);
  for (int key : {72, 76, 79, 84}) t.note(0.36f, 0.85f, midi(key), 0.22f, softSquare(), brass);
  t.normalise(0.8f);
  t.fadeEnds(0.002f);
  return t.clip();
}

// Tones whose frequencies are whole numbers of hertz repeat exactly over a 1 s clip.
AudioClip loopTone(float amp, float whine, float noiseAmp, double fundamental, int count, float wobbleHz) {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  std::vector<float> amps(count);
  for (int h = 0; h < count; ++h) amps[h] = amp / std::pow(static_cast<float>(h + 1), 0.8f);
  const Timbre tone(amps);
  const Timbre& sin1 = sine();
  for (size_t i = 0; i < s.size(); ++i) {
    double time = static_cast<double>(i) / kRate;
    float v = tone(fundamental * time) + whine * sin1(2400.0 * time);
    float wobble = 0.75f + 0.25f * sin1(wobbleHz * time);
    s[i] = v * wobble + noiseAmp * t.noise().next();
  }
  t.normalise(0.7f);
  t.fadeEnds(0.004f);
  return t.clip();
}

}  // namespace

void makeSounds(Assets& out) {
  // Each clip is synthesised when it is first played (a headless run plays few, or none).
  out.addClip("music", std::function<AudioClip()>(music));
  out.addClip("click", std::function<AudioClip()>(click));
  out.addClip("horn", std::function<AudioClip()>(horn));
  out.addClip("fail", std::function<AudioClip()>(fail));
  out.addClip("complete", std::function<AudioClip()>(complete));
  out.addClip("saw", std::function<AudioClip()>([] { return loopTone(0.5f, 0.25f, 0.15f, 120, 8, 30); }));
  out.addClip("engine", std::function<AudioClip()>([] { return loopTone(1.0f, 0.0f, 0.05f, 30, 12, 15); }));
}

}  // namespace furrow::content::assets
