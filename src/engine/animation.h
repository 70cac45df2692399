// The animation component: named clips, play, cross-fade, stop, per-clip speed and a wrap mode.
// Asking for a clip it lacks logs one error per name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {

class Animation : public Component {
 public:
  enum class Wrap { Once, Loop, ClampForever };
  std::vector<std::string> clips;  // names of animation assets
  std::string defaultClip;
  bool playAutomatically = true;
  static void describe(Type<Animation>& t);

  void play(const std::string& clip);
  void crossFade(const std::string& clip, float fadeSeconds = 0.3f);
  void stop();
  bool isPlaying(const std::string& clip) const { return current_ == clip && playing_; }
  const std::string& current() const { return current_; }
  void setSpeed(const std::string& clip, float speed) { speed_[clip] = speed; }
  float speed(const std::string& clip) const;
  void setWrap(Wrap w) { wrap_ = w; }
  Wrap wrap() const { return wrap_; }
  float time() const { return time_; }
  float fadeWeight() const { return fade_ > 0 ? fadeElapsed_ / fade_ : 1.0f; }
  const std::string& previous() const { return previous_; }

  void start() override;
  void update() override;

 private:
  bool has(const std::string& clip);
  std::string current_, previous_;
  bool playing_ = false;
  float time_ = 0, fade_ = 0, fadeElapsed_ = 0;
  Wrap wrap_ = Wrap::Loop;
  std::map<std::string, float> speed_;
  std::set<std::string> reported_;
};

}  // namespace furrow
