// The sound mix, in stereo: every playing audio source's clip at the source's pitch, resampled to
// the device rate through a band-limiting filter, at the source's channel gains times the music or
// effects volume, looping where the source loops. Each voice keeps its place in its clip (in the
// source itself, so that mixing looks nothing up and allocates nothing), so the sound runs on
// without gaps between frames, and starts again from the source's play head when the source was
// restarted. Pitch and gains glide from the last call's values to this call's over the buffer.
// The sum goes through a limiter rather than being clipped, and never reaches full scale.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace furrow {
class AudioSource;
class Assets;
struct AudioClip;
}  // namespace furrow

namespace furrow::platform {

class Mixer {
 public:
  static constexpr float kCeiling = 0.94f;   // no sample of the mix is louder than this
  static constexpr float kThreshold = 0.8f;  // the limiter starts to turn the mix down here

  explicit Mixer(int deviceRate);
  void setRate(int deviceRate) { rate_ = deviceRate; }
  int rate() const { return rate_; }
  void setVolumes(float music, float effects) {
    music_ = music;
    effects_ = effects;
  }
  // Writes the next `out.size() / 2` frames, interleaved left and right, -1..1.
  void mix(const std::vector<AudioSource*>& playing, const Assets& assets, std::span<float> out);
  // The next mix starts from silence over a few milliseconds: after the device ran out, the sound
  // comes back without a click.
  void fadeIn() { fadeFrames_ = kFadeFrames; }
  // Sound that stopped short (a voice stopped, restarted or gone with its scene) at these levels:
  // it dies away over about 2 ms from there instead of dropping to nothing at once.
  void release(float left, float right) {
    tailLeft_ += left;
    tailRight_ += right;
  }

 private:
  // One source's voice added into `out` (frames of two channels).
  void mixVoice(AudioSource& s, const AudioClip& clip, std::span<float> out);
  // What is left of voices cut short, dying away.
  void addTails(std::span<float> out);
  void limit(std::span<float> out);

  int rate_;
  float music_ = 1, effects_ = 1;
  // The limiter: its gain now, and the gain each frame of the part of the buffer in hand needs.
  static constexpr size_t kChunk = 1024;
  static constexpr float kRampFrames = 48;  // about 1 ms: how early the gain starts down before a peak
  float limiterGain_ = 1;
  static constexpr size_t kFadeFrames = 96;  // 2 ms at 48 kHz
  size_t fadeFrames_ = 0;
  float tailLeft_ = 0, tailRight_ = 0;
  std::array<float, kChunk> needs_{};
};

}  // namespace furrow::platform
