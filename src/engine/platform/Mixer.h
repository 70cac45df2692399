// The sound mix: every playing audio source's clip, resampled to the device rate, at the source's
// volume times the music or effects volume, looping where the source loops. The mixer keeps its
// own place in each clip so that the sound runs on without gaps between frames, and follows the
// source's play head when it jumps (a restart).
#pragma once

#include <map>
#include <span>
#include <vector>

namespace furrow {
class AudioSource;
class Assets;
}  // namespace furrow

namespace furrow::platform {

class Mixer {
 public:
  explicit Mixer(int deviceRate) : rate_(deviceRate) {}
  void setRate(int deviceRate) { rate_ = deviceRate; }
  void setVolumes(float music, float effects) {
    music_ = music;
    effects_ = effects;
  }
  // Writes the next `out.size()` samples (mono, -1..1). `frameSeconds` is how far the sources' play
  // heads move this frame, so the next call can tell a restart from the normal advance.
  void mix(const std::vector<AudioSource*>& playing, const Assets& assets, float frameSeconds, std::span<float> out);

 private:
  struct Voice {
    double position = 0;  // in clip samples
    float expected = 0;   // the play head this voice expects to see next
  };
  int rate_;
  float music_ = 1, effects_ = 1;
  std::map<const AudioSource*, Voice> voices_;
};

}  // namespace furrow::platform
