// The sound clips, synthesised at 48000 Hz (the rate the device is opened at, so most clips play
// sample for sample), mono. Every note has an envelope, so no clip clicks; the looping tone clips
// ("music", "saw", the engines) hold whole periods of their tones and fade to zero over a few
// milliseconds at both ends, so the loop seam is silent rather than a jump, and the noise loops
// are faded round their seam too. Nothing reaches the top of the band: the tones are a few
// harmonics of their notes, every noise comes from one band-limited stretch of noise (nothing above
// 17 kHz), and the clips whose pitch the game raises (engines, saw, work sounds, steps, calls)
// are filtered again so that, played at their highest pitch, they stay under 17.5 kHz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "content/assets/Assets.h"
#include "engine/assets.h"

namespace furrow::content::assets {

namespace {

constexpr int kRate = 48000;

// The levels of the mix, as the loudest sample of each clip: the one-shot effects (horn, results
// jingles) at -4.4 dBFS, the music 6 dB under them, so that a jingle over the music stays clear of
// full scale; the loops that run for long (engines, work, world) sit lower again, and the scene
// sets each source's volume on top.
constexpr float kEffectsPeak = 0.6f;
constexpr float kMusicPeak = kEffectsPeak * 0.5f;
constexpr float kLoopPeak = 0.5f;

// A low-pass filter: a Kaiser-windowed sinc, flat up to `passHz` and 80 dB down from `stopHz`, as
// short as that allows. A looping clip is filtered round its seam (it is one period of itself).
void bandLimit(std::vector<float>& s, double passHz, double stopHz, bool loop) {
  constexpr double kBeta = 8.0, kAttenuation = 80;
  auto i0 = [](double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
      term *= (x / (2 * k)) * (x / (2 * k));
      sum += term;
    }
    return sum;
  };
  const double width = 2 * kPi * (stopHz - passHz) / kRate;
  const int half = static_cast<int>(std::ceil((kAttenuation - 8) / (2.285 * width) / 2));
  const double fc = (passHz + stopHz) / kRate;  // the -6 dB point halfway, as a share of the Nyquist rate
  std::vector<float> taps(static_cast<size_t>(2 * half + 1));
  double sum = 0;
  for (int k = -half; k <= half; ++k) {
    double y = fc * k, r = static_cast<double>(k) / half;
    double sinc = k == 0 ? 1 : std::sin(kPi * y) / (kPi * y);
    double w = fc * sinc * i0(kBeta * std::sqrt(std::max(0.0, 1 - r * r))) / i0(kBeta);
    const int tap = k + half;
    taps[static_cast<size_t>(tap)] = static_cast<float>(w);
    sum += w;
  }
  for (float& t : taps) t = static_cast<float>(t / sum);  // unity at DC
  const auto n = static_cast<int64_t>(s.size());
  if (n == 0) return;
  const int64_t padded = n + int64_t{2} * half;
  std::vector<float> in(static_cast<size_t>(padded), 0.0f);
  for (int64_t i = 0; i < padded; ++i) {
    int64_t j = i - half;
    if (j >= 0 && j < n)
      in[static_cast<size_t>(i)] = s[static_cast<size_t>(j)];
    else if (loop)
      in[static_cast<size_t>(i)] = s[static_cast<size_t>(((j % n) + n) % n)];
  }
  // Eight outputs at a time, each tap applied to all eight: a fixed-size body the compiler turns
  // into vector instructions, with the sums kept in registers.
  constexpr int64_t kLanes = 8;
  int64_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    float acc[kLanes] = {};
    const float* x = in.data() + i;
    for (size_t k = 0; k < taps.size(); ++k) {
      const float t = taps[k];
      for (int64_t j = 0; j < kLanes; ++j) acc[j] += x[static_cast<int64_t>(k) + j] * t;
    }
    for (int64_t j = 0; j < kLanes; ++j) s[static_cast<size_t>(i + j)] = acc[j];
  }
  for (; i < n; ++i) {
    float acc = 0;
    for (size_t k = 0; k < taps.size(); ++k) acc += in[static_cast<size_t>(i) + k] * taps[k];
    s[static_cast<size_t>(i)] = acc;
  }
}

// One cycle of a tone colour, the sum of amps[h] sin(2 pi (h + 1) x), kept in a table and read
// with linear steps between entries: within about 1e-4 of computing it, and one table read a sample
// whatever the number of harmonics, which keeps the whole set of clips to a few milliseconds.
class Timbre {
 public:
  explicit Timbre(std::vector<float> harmonics) : v_(kSize + 1, 0.0f) {
    for (int i = 0; i <= kSize; ++i)
      for (size_t h = 0; h < harmonics.size(); ++h)
        v_[i] +=
            harmonics[h] * static_cast<float>(std::sin(2 * 3.14159265358979 * static_cast<double>(h + 1) * i / kSize));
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

// Noise for the clips: a long stretch of the deterministic noise, band-limited once (to 14 kHz, 80
// dB down from 17 kHz) so that no clip made from it needs filtering of its own unless it is to be
// played faster. Each track reads it from its own place: the clip being made sets where (each
// clip makes one track), so a clip comes out the same whenever it is made and in whatever order.
class BandNoise {
 public:
  BandNoise() : at_(next_) {}
  float next() { return table()[at_++ & (kSize - 1)]; }
  // The place of the clip that is `order`th in makeSounds (from 1), 40,503 samples on from the
  // one before, as when the clips were all made at start-up, one after another.
  static void startClip(size_t order) { next_ = order * 40503; }

 private:
  static constexpr size_t kSize = size_t{1} << 17;  // 2.7 s: longer than any noise pattern one hears
  static const std::vector<float>& table() {
    static const std::vector<float> t = [] {
      std::vector<float> v(kSize);
      Noise white;
      for (float& x : v) x = white.next();
      bandLimit(v, 14000, 17000, true);
      return v;
    }();
    return t;
  }
  static inline size_t next_ = 0;
  size_t at_;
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
  // While set, tracks are made for their length alone: a run that plays no sound reads a clip's
  // length and never its samples, and the length is fixed when the track is made, so the notes,
  // noise and filters are left out (every loop over the samples finds none).
  static inline bool lengthOnly = false;

  explicit Track(float seconds) : length_(static_cast<size_t>(seconds * kRate)), s_(lengthOnly ? 0 : length_, 0.0f) {}

  // Adds a note of `freq` Hz starting at `start` s, held for `held` s (then released). A note
  // played again the same way is copied from the first time it was made.
  void note(float start, float held, float freq, float amp, const Timbre& timbre, const Envelope& env,
            float vibrato = 0) {
    if (s_.empty()) return;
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
  BandNoise& noise() { return noise_; }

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
  // Scales the loudest sample to `peak`. A clip the game plays faster (up to `maxPitch`) is first
  // band-limited to `passHz`, so that nothing of it reaches 17.5 kHz at that pitch.
  AudioClip clip(float peak, float maxPitch = 1, float passHz = 0, bool loop = false) {
    if (s_.size() != length_) {
      AudioClip counted{kRate, {}};
      counted.lengthKept = length_;
      return counted;
    }
    if (maxPitch > 1) bandLimit(s_, passHz, 17500.0 / maxPitch, loop);
    normalise(peak);
    return AudioClip{kRate, std::move(s_)};
  }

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

  size_t length_;
  std::vector<float> s_;
  BandNoise noise_;
  std::map<std::tuple<float, float, const Timbre*, float, float, float, float, float>, std::vector<float>> notes_;
};

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// The music: a cheerful tune in C major at 124 beats a minute, 32 bars (62 s) in four parts of
// eight, so a minute goes by before anything repeats: the tune (A), a turn to A minor with a tune
// of its own (B), the first tune again an octave down under a high counter-line and a busier beat
// (A'), and a calmer bridge that leads back (C). Every note ends inside the last bar, so the loop
// is clean.
struct Note {
  float start, length;  // beats from the start of the part
  int key;
};
struct Chord {
  int root, a, b, c;
};
struct Part {
  std::vector<Note> melody;
  const Timbre* voice;
  int transpose;
  std::vector<Note> counter;  // a second line over the tune; may be empty
  Chord bars[8];
  std::vector<float> bass;                // beats in each bar that the bass root sounds on
  std::vector<float> kicks, claps, hats;  // beats in each bar
};

const std::vector<Part>& musicParts() {
  static const std::vector<Part> parts = [] {
    const Chord C{48, 60, 64, 67}, G{43, 59, 62, 67}, Am{45, 57, 60, 64}, F{41, 57, 60, 65}, Em{40, 59, 64, 67},
        Dm{38, 57, 62, 65};
    const std::vector<Note> tune = {
        {0, 0.5f, 76},     {0.5f, 0.5f, 79},  {1, 1, 76},        {2, 1, 72},        {3, 0.5f, 74}, {3.5f, 0.5f, 76},
        {4, 1, 74},        {5, 0.5f, 71},     {5.5f, 0.5f, 67},  {6, 1, 71},        {7, 1, 74},    {8, 0.5f, 72},
        {8.5f, 0.5f, 76},  {9, 1, 81},        {10, 1, 79},       {11, 1, 76},       {12, 1, 77},   {13, 0.5f, 76},
        {13.5f, 0.5f, 74}, {14, 2, 72},       {16, 0.5f, 76},    {16.5f, 0.5f, 79}, {17, 1, 84},   {18, 1, 79},
        {19, 1, 76},       {20, 0.5f, 77},    {20.5f, 0.5f, 81}, {21, 1, 84},       {22, 1, 81},   {23, 1, 77},
        {24, 0.5f, 79},    {24.5f, 0.5f, 77}, {25, 0.5f, 76},    {25.5f, 0.5f, 74}, {26, 1, 71},   {27, 1, 74},
        {28, 1, 72},       {29, 1, 67},       {30, 1.5f, 72},
    };
    const std::vector<float> eighths = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f};
    std::vector<Part> p;
    p.push_back(Part{tune, &mallet(), 0, {}, {C, G, Am, F, C, F, G, C}, {0, 2}, {0, 2}, {1, 3}, eighths});
    p.push_back(
        Part{{{0, 1, 69},     {1, 1, 72},        {2, 1.5f, 76},     {3.5f, 0.5f, 74}, {4, 1, 72},    {5, 1, 69},
              {6, 2, 65},     {8, 0.5f, 67},     {8.5f, 0.5f, 69},  {9, 1, 72},       {10, 1, 76},   {11, 1, 79},
              {12, 1.5f, 77}, {13.5f, 0.5f, 76}, {14, 2, 74},       {16, 1, 76},      {17, 1, 77},   {18, 1, 79},
              {19, 1, 81},    {20, 1.5f, 81},    {21.5f, 0.5f, 79}, {22, 1, 77},      {23, 1, 76},   {24, 1, 74},
              {25, 1, 76},    {26, 1, 77},       {27, 1, 74},       {28, 2, 71},      {30, 1.5f, 74}},
             &softSquare(),
             0,
             {},
             {Am, F, C, G, Am, F, G, G},
             {0, 1.5f, 2, 3},
             {0, 1.5f, 2},
             {1, 3},
             eighths});
    // The tune an octave down, with long notes of each chord high over it.
    std::vector<Note> high;
    const Chord again[8] = {C, G, Am, F, C, F, G, C};
    for (int bar = 0; bar < 8; ++bar) {
      const float b0 = static_cast<float>(bar) * 4;
      high.push_back({b0, 1.8f, again[bar].c + 12});
      high.push_back({b0 + 2, 1.8f, again[bar].b + 12});
    }
    std::vector<float> sixteenths;
    sixteenths.reserve(16);
    for (int h = 0; h < 16; ++h) sixteenths.push_back(static_cast<float>(h) * 0.25f);
    p.push_back(Part{
        tune, &softSquare(), -12, high, {C, G, Am, F, C, F, G, C}, {0, 1, 2, 3}, {0, 2, 2.5f}, {1, 3}, sixteenths});
    p.push_back(Part{{{0, 2, 72},
                      {2, 2, 69},
                      {4, 2, 71},
                      {6, 2, 74},
                      {8, 3, 76},
                      {11, 1, 74},
                      {12, 4, 72},
                      {16, 2, 74},
                      {18, 1, 77},
                      {19, 1, 76},
                      {20, 2, 74},
                      {22, 2, 71},
                      {24, 1, 72},
                      {25, 1, 76},
                      {26, 1, 79},
                      {27, 1, 84},
                      {28, 2, 79},
                      {30, 1, 76},
                      {31, 0.5f, 74}},
                     &mallet(),
                     0,
                     {},
                     {F, G, Em, Am, Dm, G, C, C},
                     {0},
                     {0},
                     {},
                     {0, 1, 2, 3}});
    return p;
  }();
  return parts;
}

AudioClip music() {
  const float beat = 60.0f / 124.0f, partBeats = 32;
  const auto& parts = musicParts();
  Track t(static_cast<float>(parts.size()) * partBeats * beat);
  const Envelope lead{0.01f, 0.25f, 0.35f, 0.08f}, pad{0.08f, 0.6f, 0.5f, 0.3f};
  const Envelope stab{0.005f, 0.08f, 0.2f, 0.05f}, pluck{0.005f, 0.18f, 0.25f, 0.05f};
  for (size_t k = 0; k < parts.size(); ++k) {
    const Part& part = parts[k];
    const float p0 = static_cast<float>(k) * partBeats;
    auto at = [&](float beats) { return (p0 + beats) * beat; };
    for (const Note& n : part.melody)
      t.note(at(n.start), n.length * beat * 0.9f, midi(n.key + part.transpose), 0.32f, *part.voice, lead);
    for (const Note& n : part.counter) t.note(at(n.start), n.length * beat, midi(n.key), 0.12f, mallet(), pad);
    for (int bar = 0; bar < 8; ++bar) {
      const float b0 = static_cast<float>(bar) * 4;
      const Chord& c = part.bars[bar];
      for (float off : {1.0f, 3.0f})
        for (int key : {c.a, c.b, c.c}) t.note(at(b0 + off), 0.4f * beat, midi(key), 0.09f, softSquare(), stab);
      for (float off : part.bass) t.note(at(b0 + off), 0.85f * beat, midi(c.root), 0.3f, mallet(), pluck);
      for (float off : part.kicks) t.kick(at(b0 + off), 0.45f);
      for (float off : part.claps) t.hiss(at(b0 + off), 0.12f, 0.12f, 0.3f);
      for (float off : part.hats) t.hiss(at(b0 + off), 0.03f, 0.05f, 0.95f);
    }
  }
  t.fadeEnds(0.005f);
  return t.clip(kMusicPeak);
}

// A crash: the body's thump, a clang of the panels (partials that are not harmonics of one another,
// dying at their own rates) and the rattle of what shook loose.
AudioClip crash() {
  Track t(1.1f);
  t.kick(0, 0.9f);
  const float partials[][3] = {
      {212, 0.35f, 0.35f}, {347, 0.3f, 0.22f}, {561, 0.22f, 0.16f}, {893, 0.14f, 0.1f}, {1307, 0.08f, 0.07f}};
  for (const auto& [hz, amp, decay] : partials)
    t.note(0.004f, 0.001f, hz, amp, sine(), Envelope{0.002f, decay, 0, decay});
  t.hiss(0, 0.35f, 0.5f, 0.5f);
  for (int k = 1; k <= 5; ++k)
    t.hiss(0.12f + 0.11f * static_cast<float>(k), 0.05f, 0.25f / static_cast<float>(k), 0.8f);
  t.fadeEnds(0.002f);
  return t.clip(kEffectsPeak);
}

AudioClip click() {
  Track t(0.06f);
  t.note(0, 0.001f, 1800, 0.5f, sine(), Envelope{0.001f, 0.008f, 0, 0.04f});
  t.hiss(0, 0.012f, 0.2f, 0.9f);
  t.fadeEnds(0.001f);
  return t.clip(0.7f * kEffectsPeak);
}

AudioClip horn() {
  Track t(0.75f);
  const Envelope env{0.02f, 1.0f, 1.0f, 0.08f};
  t.note(0, 0.62f, 392, 0.4f, buzz(), env);
  t.note(0, 0.62f, 494, 0.35f, buzz(), env);
  t.fadeEnds(0.002f);
  return t.clip(kEffectsPeak);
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
  t.fadeEnds(0.002f);
  return t.clip(kEffectsPeak);
}

// A short fanfare: a rising arpeggio into a held major chord.
AudioClip complete() {
  Track t(1.5f);
  const Envelope brass{0.015f, 0.3f, 0.6f, 0.15f};
  const int run[3] = {72, 76, 79};
  for (int k = 0; k < 3; ++k) t.note(0.12f * static_cast<float>(k), 0.1f, midi(run[k]), 0.35f, softSquare(), brass);
  for (int key : {72, 76, 79, 84}) t.note(0.36f, 0.85f, midi(key), 0.22f, softSquare(), brass);
  t.fadeEnds(0.002f);
  return t.clip(kEffectsPeak);
}

// ---- Loops and world sounds --------------------------------------------------------------------

// A one-pole low-pass filter, for colouring noise: `hz` is where it starts to fall.
class LowPass {
 public:
  explicit LowPass(float hz) : a_(1.0f - std::exp(-2.0f * kPi * hz / kRate)) {}
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_, y_ = 0;
};

// An engine: a pulse-like tone of `harmonics` partials on `fundamental` Hz (whole hertz, so a 1 s
// clip is whole periods), its strength shaken at half the firing rate the way a diesel's uneven
// strokes are, with a little low noise. `whine` adds a gear-train tone at `whineHz`.
AudioClip engineLoop(double fundamental, int harmonics, float tilt, float chug, float noise, float whine,
                     double whineHz) {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  std::vector<float> amps(static_cast<size_t>(harmonics));
  for (int h = 0; h < harmonics; ++h) amps[static_cast<size_t>(h)] = 1.0f / std::pow(static_cast<float>(h + 1), tilt);
  const Timbre tone(amps);
  const Timbre& sin1 = sine();
  LowPass rumble(400);
  for (size_t i = 0; i < s.size(); ++i) {
    double time = static_cast<double>(i) / kRate;
    float beat = 1.0f - chug * (0.5f + 0.5f * sin1(0.5 * fundamental * time));
    s[i] = beat * tone(fundamental * time) + whine * sin1(whineHz * time) + noise * rumble(t.noise().next());
  }
  t.fadeEnds(0.004f);
  return t.clip(kLoopPeak, 2.0f, 3500, true);
}

// The saw: a buzzing tone with a whine above it, shaken as the teeth bite.
AudioClip sawLoop() {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  std::vector<float> amps(8);
  for (int h = 0; h < 8; ++h) amps[static_cast<size_t>(h)] = 0.5f / std::pow(static_cast<float>(h + 1), 0.8f);
  const Timbre tone(amps);
  const Timbre& sin1 = sine();
  for (size_t i = 0; i < s.size(); ++i) {
    double time = static_cast<double>(i) / kRate;
    float v = tone(120.0 * time) + 0.25f * sin1(2400.0 * time);
    float wobble = 0.75f + 0.25f * sin1(30.0 * time);
    s[i] = v * wobble + 0.1f * t.noise().next();
  }
  t.fadeEnds(0.004f);
  return t.clip(kLoopPeak, 1.4f, 4000, true);
}

// Hydraulics: the pump's whine, a little out of tune with itself so that it beats, over a hiss.
AudioClip hydraulicLoop() {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  const Timbre& sin1 = sine();
  LowPass hiss(2500);
  for (size_t i = 0; i < s.size(); ++i) {
    double time = static_cast<double>(i) / kRate;
    s[i] = 0.5f * sin1(440.0 * time) + 0.35f * sin1(443.0 * time) + 0.2f * sin1(880.0 * time) +
           0.1f * sin1(1320.0 * time) + 0.25f * hiss(t.noise().next());
  }
  t.fadeEnds(0.004f);
  return t.clip(kLoopPeak, 1.1f, 4000, true);
}

// Noise loops: `low` and `high` pick the band; `swell` shapes the level over the clip (whole cycles).
AudioClip noiseLoop(float seconds, float low, float high, float swellHz, float swellDepth, float maxPitch,
                    float cutoff) {
  Track t(seconds);
  std::vector<float>& s = t.samples();
  const Timbre& sin1 = sine();
  // Three poles at the top: one alone would leave a hiss across the band over a low wind.
  LowPass top(high), top2(high), top3(high), bottom(low);
  for (size_t i = 0; i < s.size(); ++i) {
    float x = top3(top2(top(t.noise().next())));
    float v = x - bottom(x);  // what is left above `low`
    double time = static_cast<double>(i) / kRate;
    s[i] = v * (1.0f - swellDepth * (0.5f + 0.5f * sin1(swellHz * time)));
  }
  t.fadeEnds(0.004f);
  return t.clip(kLoopPeak, maxPitch, cutoff, true);
}

// The cultivator and drill: low rolling noise with the tines knocking a few times a second.
AudioClip rumbleLoop() {
  Track t(1.0f);
  std::vector<float>& s = t.samples();
  LowPass low(180), low2(180), knock(1200);
  for (size_t i = 0; i < s.size(); ++i) {
    double time = static_cast<double>(i) / kRate;
    double phase = time * 7.0 - std::floor(time * 7.0);  // seven knocks in the second
    float hit = static_cast<float>(std::exp(-phase * 25.0));
    s[i] = 2.5f * low2(low(t.noise().next())) + 0.35f * hit * knock(t.noise().next());
  }
  t.fadeEnds(0.004f);
  return t.clip(kLoopPeak, 1.1f, 2500, true);
}

// A footstep: a noise burst shaped by `bright` (low on grass, higher and shorter on the road) over
// a soft thump.
AudioClip step(float seconds, float bright, float decay, float thumpHz) {
  Track t(seconds);
  std::vector<float>& s = t.samples();
  const Timbre& sin1 = sine();
  LowPass colour(bright);
  LowPass floor(bright * 0.3f);
  double cycles = 0;
  const float fall = std::exp(-1.0f / (decay * kRate));  // one multiplication a sample instead of exp()
  float level = 1;
  for (size_t i = 0; i < s.size(); ++i, level *= fall) {
    float time = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, time / 0.004f) * level;
    float x = colour(t.noise().next());
    cycles += thumpHz * (1.0 - 0.4 * time / seconds) / kRate;
    s[i] = env * (x - 0.5f * floor(x)) + 0.6f * env * sin1(cycles);
  }
  t.fadeEnds(0.003f);
  return t.clip(kEffectsPeak, 1.1f, 6000);
}

// A voice: a buzzing tone gliding from `from` to `to` Hz over `seconds`, shaken by `growl` Hz.
AudioClip call(float seconds, float from, float to, float growl, float breath, const Timbre& timbre, float maxPitch,
               float cutoff, int repeats = 1, float gap = 0) {
  Track t(seconds * static_cast<float>(repeats) + gap * static_cast<float>(repeats - 1) + 0.02f);
  std::vector<float>& s = t.samples();
  const Timbre& sin1 = sine();
  LowPass air(1500);
  for (int r = 0; r < repeats; ++r) {
    auto start = static_cast<size_t>(static_cast<float>(r) * (seconds + gap) * kRate);
    double cycles = 0;
    for (size_t i = 0; i < static_cast<size_t>(seconds * kRate) && start + i < s.size(); ++i) {
      float time = static_cast<float>(i) / kRate, u = time / seconds;
      float env = std::min(1.0f, time / 0.03f) * std::min(1.0f, (seconds - time) / 0.08f);
      cycles += (from + (to - from) * u) / kRate;
      float shake = 1.0f - 0.35f * (0.5f + 0.5f * sin1(growl * time));
      s[start + i] += env * (shake * timbre(cycles) + breath * air(t.noise().next()));
    }
  }
  t.fadeEnds(0.004f);
  return t.clip(kEffectsPeak, maxPitch, cutoff);
}

// Birds: groups of short rising and falling chirps at places picked once, over 8 s.
AudioClip birdsLoop() {
  Track t(8.0f);
  std::vector<float>& s = t.samples();
  const Timbre& sin1 = sine();
  Noise pick;
  auto unit = [&] { return 0.5f + 0.5f * pick.next(); };
  for (int group = 0; group < 7; ++group) {
    float at = 0.2f + static_cast<float>(group) * 1.1f + 0.4f * unit();
    int chirps = 2 + static_cast<int>(unit() * 4);
    float base = 2600 + 1600 * unit(), amp = 0.4f + 0.6f * unit();
    for (int c = 0; c < chirps; ++c) {
      float len = 0.05f + 0.06f * unit(), rise = (unit() - 0.4f) * 1400;
      auto i0 = static_cast<size_t>(at * kRate);
      double cycles = 0;
      for (size_t i = 0; i < static_cast<size_t>(len * kRate) && i0 + i < s.size(); ++i) {
        float u = static_cast<float>(i) / (len * kRate);
        cycles += (base + rise * u) / kRate;
        s[i0 + i] += amp * sin1(0.5 * u) * sin1(cycles);  // half a sine: up and down again
      }
      at += len + 0.03f + 0.08f * unit();
    }
  }
  t.fadeEnds(0.01f);
  return t.clip(kLoopPeak);
}

}  // namespace

void makeSounds(Assets& out) {
  // Each clip is made when first played (a run plays some of them only), from its own place in the
  // noise, which is its place in this list.
  size_t order = 0;
  auto add = [&](const char* name, AudioClip (*make)()) {
    out.addClip(name, std::function<AudioClip()>([make, at = ++order] {
                  BandNoise::startClip(at);
                  Track::lengthOnly = Assets::makingLengthOnly();
                  AudioClip made = make();
                  Track::lengthOnly = false;
                  return made;
                }));
  };
  add("music", music);
  add("click", click);
  add("horn", horn);
  add("fail", fail);
  add("complete", complete);
  add("saw", sawLoop);
  add("engine", [] { return engineLoop(30, 12, 0.8f, 0.25f, 0.3f, 0, 0); });
  add("harvester_engine", [] { return engineLoop(24, 16, 0.6f, 0.15f, 0.4f, 0.12f, 910); });
  add("hydraulics", hydraulicLoop);
  add("spray", [] { return noiseLoop(2.0f, 1800, 7000, 1.0f, 0.15f, 1.1f, 9000); });
  add("rumble", rumbleLoop);
  add("wind", [] { return noiseLoop(8.0f, 80, 700, 0.25f, 0.7f, 1, 0); });
  add("birds", birdsLoop);
  add("step_grass", [] { return step(0.16f, 1400, 0.035f, 90); });
  add("step_road", [] { return step(0.1f, 4500, 0.018f, 140); });
  add("camel_step", [] { return step(0.25f, 500, 0.06f, 55); });
  add("camel_grunt", [] { return call(0.9f, 105, 70, 23, 0.35f, buzz(), 1, 0); });
  add("dog_bark", [] { return call(0.14f, 520, 380, 60, 0.5f, buzz(), 1.1f, 6000, 2, 0.12f); });
  add("cow_moo", [] { return call(1.4f, 150, 118, 5, 0.15f, softSquare(), 1.1f, 4000); });
  add("crash", crash);
}

}  // namespace furrow::content::assets
