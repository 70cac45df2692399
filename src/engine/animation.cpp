/*
 * Keeps one current clip and its clock, which update advances by frame time times the clip's speed
 * before handing time and fade weight to the clip's pose function. play switches at once, while
 * crossFade restarts the clock and lets the weight climb from 0 to 1.
 */
#include "engine/animation.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/host.h"

namespace furrow {

void Animation::describe(Type<Animation>& t) {
  t.field("clips", &Animation::clips)
      .field("defaultClip", &Animation::defaultClip)
      .field("playAutomatically", &Animation::playAutomatically);
}

bool Animation::has(const std::string& clip) {
  if (std::find(clips.begin(), clips.end(), clip) != clips.end()) return true;
  if (reported_.insert(clip).second) log().error("animation: '" + gameObject().path() + "' has no clip '" + clip + "'");
  return false;
}

float Animation::speed(const std::string& clip) const {
  auto it = speed_.find(clip);
  return it == speed_.end() ? 1.0f : it->second;
}

void Animation::play(const std::string& clip) {
  if (!has(clip)) return;
  // Replaying the running clip keeps its position; a different or stopped clip starts from 0.
  if (current_ != clip || !playing_) time_ = 0;
  previous_.clear();
  current_ = clip;
  playing_ = true;
  fade_ = fadeElapsed_ = 0;
}

void Animation::crossFade(const std::string& clip, float fadeSeconds) {
  if (!has(clip)) return;
  // Lets a caller ask every frame without restarting the fade.
  if (current_ == clip && playing_) return;
  previous_ = current_;
  current_ = clip;
  playing_ = true;
  time_ = 0;
  fade_ = fadeSeconds;
  fadeElapsed_ = 0;
}

void Animation::stop() { playing_ = false; }

void Animation::start() {
  if (playAutomatically && !defaultClip.empty() && current_.empty()) play(defaultClip);
}

void Animation::update() {
  if (!playing_) return;
  float dt = engine().time().deltaTime;
  time_ += dt * speed(current_);
  if (fade_ > 0) fadeElapsed_ = std::min(fade_, fadeElapsed_ + dt);
  const AnimationClip* clip = engine().assets().animation(current_);
  float length = clip ? clip->length : 1.0f;
  // Time stops exactly at the length, and the pose call below still runs, so the final pose is
  // applied. Loop leaves time_ growing past the length.
  if (wrap_ == Wrap::Once && time_ >= length) {
    time_ = length;
    playing_ = false;
  } else if (wrap_ == Wrap::ClampForever) {
    time_ = std::min(time_, length);
  }
  if (clip && clip->pose) clip->pose(gameObject(), time_, fadeWeight());
}

}  // namespace furrow
