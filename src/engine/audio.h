// Audio sources, the listener, and the device behind them. Enabling a source whose play-on-enable is
// set plays it; disabling stops it. Headless runs use a null device that only keeps time.
//
// Each playing source is one voice of the mix. Its pitch and volume may change every frame: the
// device glides from the last frame's values to the new ones over the frame, so a changing engine
// note or a fading sound has no steps. A spatial source is placed by its position relative to the
// listener (the enabled AudioListener, normally on the camera): panned left or right and quieter
// with distance; beyond `maxDistance` it is silent and costs the device nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {

struct AudioClip;

class AudioSource : public Component {
 public:
  std::string clip;  // asset name
  bool loop = false;
  bool playOnAwake = true;  // play when enabled
  float volume = 1;
  bool music = false;      // mixed with the music volume rather than the effects volume
  float pitch = 1;         // playback rate: 2 is an octave up (kept within kMinPitch..kMaxPitch)
  bool spatial = false;    // placed by its position relative to the listener
  float minDistance = 3;   // metres: full volume up to here, then falling as minDistance / distance
  float maxDistance = 80;  // metres: silent beyond
  static void describe(Type<AudioSource>& t);

  static constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  float playhead() const { return playhead_; }
  // Counts the starts: the device restarts its voice when this changes.
  uint32_t starts() const { return starts_; }

  // What the device needs from the engine for this frame: the gain of each channel (volume,
  // distance and pan, not the music or effects volume) and the pitch kept within its limits.
  float gainLeft() const { return gainLeft_; }
  float gainRight() const { return gainRight_; }
  float mixPitch() const;

  // The device's own state for this source's voice, kept here so that mixing needs no lookup
  // table: where it is in the clip and the values it glides from.
  struct Voice {
    uint32_t starts = UINT32_MAX;  // the start this voice follows; another means a restart
    double position = 0;           // in clip samples
    float gainLeft = 0, gainRight = 0, pitch = 1;
    float lastLeft = 0, lastRight = 0;  // the last sample it added to the mix
  };
  Voice& voice() { return voice_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  // The clip of that name, looked up again only when the name or the assets' clips change (the
  // step asks every frame for every clip that plays).
  const AudioClip* clipIn(const class Assets& assets);
  const class Assets* seenAssets_ = nullptr;
  uint64_t seenRevision_ = 0;
  std::string seenName_;
  const AudioClip* seenClip_ = nullptr;
  bool playing_ = false;
  float playhead_ = 0;  // seconds into the clip
  uint32_t starts_ = 0;
  float gainLeft_ = 1, gainRight_ = 1;
  Voice voice_;
};

// Where the mix is heard from: spatial sources are placed relative to this object's position and
// facing. With none enabled, spatial sources are heard from the world origin facing +z.
class AudioListener : public Component {
 public:
  static void describe(Type<AudioListener>& t);
  void onEnable() override;
  void onDisable() override;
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
  // Places the spatial sources for the device, has it mix, then advances play heads by unscaled
  // time (times each source's pitch) and ends clips that ran out.
  void advance(float seconds, const class Assets& assets);
  const std::vector<AudioSource*>& playing() const { return playing_; }
  void setDevice(AudioDevice* d) { device_ = d; }
  AudioDevice* device() const { return device_; }

  // The player's music and effects volumes (0..1), applied by the device at once.
  void setVolumes(float music, float effects);
  float musicVolume() const { return music_; }
  float effectsVolume() const { return effects_; }

  void listenerEnabled(AudioListener* l);
  void listenerDisabled(AudioListener* l);
  // Works out each playing source's channel gains from the listener (done by advance; tests that
  // mix without advancing call it themselves).
  void place();
  // What the sources stopped since the last call were still sounding (their last samples, summed):
  // the device lets it die away over a moment instead of dropping it, so a stop does not click.
  void takeReleased(float& left, float& right) {
    left = releasedLeft_, right = releasedRight_;
    releasedLeft_ = releasedRight_ = 0;
  }

 private:
  std::vector<AudioSource*> playing_;
  std::vector<AudioListener*> listeners_;
  AudioDevice* device_ = nullptr;
  float music_ = 1, effects_ = 1;
  float releasedLeft_ = 0, releasedRight_ = 0;
};

}  // namespace furrow
