// Audio sources, and the device behind them. Enabling a source whose play-on-enable is set plays it;
// disabling stops it. Headless runs use a null device that only keeps time.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {

struct AudioClip;

class AudioSource : public Component {
 public:
  std::string clip;  // asset name
  bool loop = false;
  bool playOnAwake = true;  // play when enabled
  float volume = 1;
  bool music = false;  // mixed with the music volume rather than the effects volume
  static void describe(Type<AudioSource>& t);

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  float playhead() const { return playhead_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  float playhead_ = 0;  // seconds into the clip
};

// A device mixes the playing sources; the null device does nothing.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void mix(const std::vector<AudioSource*>& playing, const class Assets& assets) = 0;
};

class AudioSystem {
 public:
  void add(AudioSource* s);
  void remove(AudioSource* s);
  // Advances play heads by unscaled time and ends clips that ran out.
  void advance(float seconds, const class Assets& assets);
  const std::vector<AudioSource*>& playing() const { return playing_; }
  void setDevice(AudioDevice* d) { device_ = d; }
  AudioDevice* device() const { return device_; }

 private:
  std::vector<AudioSource*> playing_;
  AudioDevice* device_ = nullptr;
};

}  // namespace furrow
