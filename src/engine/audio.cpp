#include "engine/audio.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/engine.h"

namespace furrow {

namespace {
void traceSound(AudioSource& s, const char* op) {
  Engine& e = s.engine();
  if (e.tracing()) e.traceEvent({{"ev", "sound"}, {"source", s.gameObject().path() + "#" + s.clip}, {"op", op}});
}
}  // namespace

void AudioSource::describe(Type<AudioSource>& t) {
  t.asset("clip", &AudioSource::clip, AssetKind::Clip)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume)
      .field("music", &AudioSource::music)
      .passive();
}

void AudioSource::play() {
  if (clip.empty()) return;  // nothing to play yet: a source made in code gets its clip later
  playhead_ = 0;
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

void AudioSystem::add(AudioSource* s) {
  if (std::find(playing_.begin(), playing_.end(), s) == playing_.end()) playing_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) { std::erase(playing_, s); }

void AudioSystem::advance(float seconds, const Assets& assets) {
  if (device_) device_->mix(playing_, assets);
  for (auto* s : std::vector<AudioSource*>(playing_)) {
    const AudioClip* clip = assets.clip(s->clip);
    float length = clip ? clip->length() : 0.0f;
    s->playhead_ += seconds;
    if (s->playhead_ >= length) {
      if (s->loop && length > 0) {
        while (s->playhead_ >= length) s->playhead_ -= length;
      } else {
        s->playing_ = false;
        remove(s);
      }
    }
  }
}

}  // namespace furrow
