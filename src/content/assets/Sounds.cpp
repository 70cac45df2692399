// The sound clips, synthesised at 22050 Hz, mono. Every note has an envelope, so no clip clicks; the
// looping clips ("music", "saw", "engine") hold whole periods of their tones and fade to zero over a
// few milliseconds at both ends, so the loop seam is silent rather than a jump.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

constexpr int kRate = 22050;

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

// A tone colour: the amplitudes of the first harmonics.
struct Timbre {
  std::vector<float> harmonics;
};

const Timbre kPure{{1}};
const Timbre kMallet{{1, 0.35f, 0.15f}};
const Timbre kSoftSquare{{1, 0, 0.3f, 0, 0.12f}};
const Timbre kBuzz{{1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f}};

struct Envelope {
  float attack = 0.005f, decay = 0.2f, sustain = 0.0f, release = 0.05f;
  // Level `t` seconds into a note held for `held` seconds; 0 once released.
  float at(float t, float held) const {
    auto level = [this](float u) {
      if (u < attack) return u / attack;
      return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < held) return level(t);
    return std::max(0.0f, level(held) * (1 - (t - held) / release));
  }
  float length(float held) const { return held + release; }
};

class Track {
 public:
  explicit Track(float seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0f) {}

  // Adds a note of `freq` Hz starting at `start` s, held for `held` s (then released).
  void note(float start, float held, float freq, float amp, const Timbre& timbre, const Envelope& env, float vibrato = 0) {
    size_t i0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(env.length(held) * kRate);
    for (size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float phase = 2 * kPi * freq * t + vibrato * std::sin(2 * kPi * 5.5f * t);
      float v = 0;
      for (size_t h = 0; h < timbre.harmonics.size(); ++h)
        if (timbre.harmonics[h] != 0) v += timbre.harmonics[h] * std::sin(phase * static_cast<float>(h + 1));
      s_[i0 + i] += amp * env.at(t, held) * v;
    }
  }

  // A drum hit: a falling sine (kick) or a noise burst (clap, hat).
  void kick(float start, float amp) {
    size_t i0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(0.16f * kRate);
    float phase = 0;
    for (size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      phase += 2 * kPi * (50 + 90 * std::exp(-t / 0.03f)) / kRate;
      s_[i0 + i] += amp * std::exp(-t / 0.05f) * std::sin(phase);
    }
  }
  void hiss(float start, float seconds, float amp, float brightness) {
    size_t i0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(seconds * kRate);
    float last = 0;
    for (size_t i = 0; i < n && i0 + i < s_.size(); ++i) {
      float t = static_cast<float>(i) / kRate, x = noise_.next();
      float v = x - brightness * last;  // a crude high-pass: brighter with `brightness` near 1
      last = x;
      float env = std::min(1.0f, t / 0.002f) * std::exp(-t / (seconds / 4));
      s_[i0 + i] += amp * env * v;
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
  std::vector<float> s_;
  Noise noise_;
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
  for (const Note& n : melody) t.note(n.start * beat, n.length * beat * 0.9f, midi(n.key), 0.32f, kMallet, lead);

  struct Chord { int root, a, b, c; };
  const Chord bars[8] = {{48, 60, 64, 67}, {43, 59, 62, 67}, {45, 57, 60, 64}, {41, 57, 60, 65},
                         {48, 60, 64, 67}, {41, 57, 60, 65}, {43, 59, 62, 67}, {48, 60, 64, 67}};
  const Envelope stab{0.005f, 0.08f, 0.2f, 0.05f}, pluck{0.005f, 0.18f, 0.25f, 0.05f};
  for (int bar = 0; bar < 8; ++bar) {
    float b0 = static_cast<float>(bar) * 4 * beat;
    const Chord& c = bars[bar];
    for (float off : {1.0f, 3.0f})
      for (int key : {c.a, c.b, c.c}) t.note(b0 + off * beat, 0.4f * beat, midi(key), 0.09f, kSoftSquare, stab);
    for (float off : {0.0f, 2.0f}) t.note(b0 + off * beat, 0.85f * beat, midi(c.root), 0.3f, kMallet, pluck);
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
  t.note(0, 0.001f, 1800, 0.5f, kPure, Envelope{0.001f, 0.008f, 0, 0.04f});
  t.hiss(0, 0.012f, 0.2f, 0.9f);
  t.normalise(0.7f);
  t.fadeEnds(0.001f);
  return t.clip();
}

AudioClip horn() {
  Track t(0.75f);
  const Envelope env{0.02f, 1.0f, 1.0f, 0.08f};
  t.note(0, 0.62f, 392, 0.4f, kBuzz, env);
  t.note(0, 0.62f, 494, 0.35f, kBuzz, env);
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
    t.note(0.3f * static_cast<float>(k), last ? 0.8f : 0.24f, midi(keys[k] - 12), 0.4f, kBuzz,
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
  for (int k = 0; k < 3; ++k) t.note(0.12f * static_cast<float>(k), 0.1f, midi(run[k]), 0.35f, kSoftSquare, brass);
  for (int key : {72, 76, 79, 84}) t.note(0.36f, 0.85f, midi(key), 0.22f, kSoftSquare, brass);
  t.normalise(0.8f);
  t.fadeEnds(0.002f);
  return t.clip();
}

// Tones whose frequencies are whole numbers of hertz repeat exactly over a 1 s clip.
AudioClip loopTone(float amp120, float whine, float noiseAmp, int fundamental, int harmonics, float wobbleHz) {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  for (size_t i = 0; i < s.size(); ++i) {
    float time = static_cast<float>(i) / kRate, v = 0;
    for (int h = 1; h <= harmonics; ++h)
      v += amp120 / std::pow(static_cast<float>(h), 0.8f) *
           std::sin(2 * kPi * static_cast<float>(fundamental * h) * time + static_cast<float>(h * h) * 0.7f);
    v += whine * std::sin(2 * kPi * 2400.0f * time);
    float wobble = 0.75f + 0.25f * std::sin(2 * kPi * wobbleHz * time);
    s[i] = v * wobble + noiseAmp * t.noise().next();
  }
  t.normalise(0.7f);
  t.fadeEnds(0.004f);
  return t.clip();
}

}  // namespace

void makeSounds(Assets& out) {
  out.addClip("music", music());
  out.addClip("click", click());
  out.addClip("horn", horn());
  out.addClip("fail", fail());
  out.addClip("complete", complete());
  out.addClip("saw", loopTone(0.5f, 0.25f, 0.15f, 120, 8, 30));
  out.addClip("engine", loopTone(1.0f, 0.0f, 0.05f, 30, 12, 15));
}

}  // namespace furrow::content::assets
