// The sound device on SDL audio, in stereo: each frame the mix is topped up to a short lead over
// what the device is playing, from the main thread, so the mixer needs no locks and SDL's own
// thread only copies queued samples out.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/platform/mixer.h"

namespace furrow {
class Engine;
}

namespace furrow::platform {

class SdlAudio final : public AudioDevice {
 public:
  static constexpr float kLeadSeconds = 0.06f;  // queued ahead: enough for a slow frame, short enough to feel at once
  // Each time the queue runs dry (a frame slower than the lead) the lead grows by half, up to this:
  // a device that keeps stalling trades a little delay for sound without gaps.
  static constexpr float kLongestLeadSeconds = 0.2f;

  explicit SdlAudio(Engine& engine) : engine_(engine) {}
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output; false with the reason in `error` (the game then runs silent).
  bool open(std::string& error);
  void mix(const std::vector<AudioSource*>& playing, const Assets& assets) override;

 private:
  Engine& engine_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  Mixer mixer_{48000};
  std::vector<float> buffer_;
  bool started_ = false;
  float lead_ = kLeadSeconds;
  bool fed_ = false;  // something has been queued
};

}  // namespace furrow::platform
