#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/host.h"

namespace furrow {

namespace {
void traceSound(AudioSource& s, const char* op) {
  Host& e = s.engine();
  if (e.tracing()) e.traceEvent({{"ev", "sound"}, {"source", s.gameObject().path() + "#" + s.clip}, {"op", op}});
}

// How far a source off to one side is moved towards that ear: the far ear keeps a share, as it
// does outdoors, so a sound beside the listener is never heard in one ear only.
constexpr float kPanDepth = 0.8f;
}  // namespace

void AudioSource::describe(Type<AudioSource>& t) {
  t.asset("clip", &AudioSource::clip, AssetKind::Clip)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume)
      .field("music", &AudioSource::music)
      .field("pitch", &AudioSource::pitch)
      .field("spatial", &AudioSource::spatial)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .passive();
}

float AudioSource::mixPitch() const { return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

void AudioSource::play() {
  if (clip.empty()) return;  // nothing to play yet: a source made in code gets its clip later
  playhead_ = 0;
  ++starts_;
  if (!playing_) engine().audio().add(this);
  playing_ = true;
  traceSound(*this, "play");
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  engine().audio().remove(this);
  traceSound(*this, "stop");
}

void AudioSource::onEnable() {
  traceSound(*this, "enable");
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
  traceSound(*this, "disable");
}

void AudioSource::onDestroy() {
  playing_ = false;
  engine().audio().remove(this);
}

void AudioListener::describe(Type<AudioListener>& t) { t.passive(); }
void AudioListener::onEnable() { engine().audio().listenerEnabled(this); }
void AudioListener::onDisable() { engine().audio().listenerDisabled(this); }

void AudioSystem::add(AudioSource* s) {
  if (std::find(playing_.begin(), playing_.end(), s) == playing_.end()) playing_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
  if (std::erase(playing_, s) == 0) return;
  AudioSource::Voice& v = s->voice_;
  releasedLeft_ += v.lastLeft;
  releasedRight_ += v.lastRight;
  v.lastLeft = v.lastRight = 0;
}

void AudioSystem::setVolumes(float music, float effects) {
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
  music_ = unit(music);
  effects_ = unit(effects);
}

void AudioSystem::listenerEnabled(AudioListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::listenerDisabled(AudioListener* l) { std::erase(listeners_, l); }

void AudioSystem::place() {
  Vec3 at(0, 0, 0), right(1, 0, 0);
  if (!listeners_.empty()) {
    const Transform& t = listeners_.back()->transform();
    at = t.position();
    right = t.right();
  }
  for (AudioSource* s : playing_) {
    float gain = std::isfinite(s->volume) ? std::max(s->volume, 0.0f) : 0.0f;
    if (!s->spatial) {
      s->gainLeft_ = s->gainRight_ = gain;
      continue;
    }
    Vec3 offset = s->transform().position() - at;
    float distance = glm::length(offset);
    float nearBy = std::max(s->minDistance, 0.01f);
    if (!std::isfinite(distance) || distance >= s->maxDistance) {
      s->gainLeft_ = s->gainRight_ = 0;
      continue;
    }
    // Inverse distance, faded to nothing over the last fifth of the range so that a source
    // crossing `maxDistance` does not drop out with a step.
    float fall = distance > nearBy ? nearBy / distance : 1.0f;
    float edge = std::clamp((s->maxDistance - distance) / (0.2f * s->maxDistance), 0.0f, 1.0f);
    gain *= fall * edge;
    // Sideways share of the direction: -1 full left, 1 full right; a source at the listener is centred.
    float side = distance > 1e-3f ? std::clamp(glm::dot(offset, right) / distance, -1.0f, 1.0f) : 0.0f;
    float pan = side * kPanDepth;
    // The near ear keeps the full level and the far one falls along a quarter cosine, so a source
    // straight ahead is as loud as a non-spatial one.
    s->gainLeft_ = gain * std::cos(std::max(pan, 0.0f) * kPi * 0.5f);
    s->gainRight_ = gain * std::cos(std::max(-pan, 0.0f) * kPi * 0.5f);
  }
}

const AudioClip* AudioSource::clipIn(const Assets& assets) {
  if (!seenClip_ || seenAssets_ != &assets || seenRevision_ != assets.clipRevision() || seenName_ != clip) {
    seenClip_ = assets.clip(clip);
    seenAssets_ = &assets;
    seenRevision_ = assets.clipRevision();
    seenName_ = clip;
  }
  return seenClip_;
}

void AudioSystem::advance(float seconds, const Assets& assets) {
  place();
  if (device_)
    device_->mix(playing_, assets);
  else
    releasedLeft_ = releasedRight_ = 0;  // nothing hears it
  // From the back, so that a clip which ends can leave the list without a copy of it.
  for (size_t n = playing_.size(); n-- > 0;) {
    AudioSource* s = playing_[n];
    const AudioClip* clip = s->clipIn(assets);
    float length = clip ? clip->length() : 0.0f;
    s->playhead_ += seconds * s->mixPitch();
    if (s->playhead_ >= length) {
      if (s->loop && length > 0) {
        s->playhead_ = std::fmod(s->playhead_, length);
      } else {
        s->playing_ = false;
        playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(n));
      }
    }
  }
}

}  // namespace furrow
