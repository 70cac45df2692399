#include "engine/tween.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace furrow {

void Tweens::add(Tween t) {
  // A new tween of the same property of the same target replaces the running one.
  std::erase_if(tweens_, [&](const Tween& o) { return o.kind == t.kind && o.object.get() == t.object.get(); });
  tweens_.push_back(t);
}

void Tweens::fadeAlpha(Image& image, float to, float seconds) {
  add(Tween{Tween::Kind::Alpha, &image.gameObject(), &image, Vec3(image.alpha()), Vec3(to), seconds, 0});
  if (seconds <= 0) advance(0);
}

bool Tweens::fadingTo(const Image& image, float to) const {
  for (const Tween& t : tweens_)
    if (t.kind == Tween::Kind::Alpha && t.image == &image && t.to.x == to) return true;
  return false;
}

void Tweens::scaleTo(GameObject& object, Vec3 to, float seconds) {
  add(Tween{Tween::Kind::Scale, &object, nullptr, object.transform().localScale(), to, seconds, 0});
  if (seconds <= 0) advance(0);
}

void Tweens::advance(float seconds) {
  // Frame times summed in single precision fall a hair short of the duration (60 frames of 1/60 s
  // make 0.9999997 s): a tween that close to its end has ended.
  constexpr float kSlack = 1e-5f;
  std::erase_if(tweens_, [](const Tween& t) { return !t.object || (t.kind == Tween::Kind::Alpha && !t.image); });
  for (auto& t : tweens_) {
    t.elapsed += seconds;
    if (t.elapsed >= t.duration - kSlack) t.elapsed = t.duration;
    float f = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
    Vec3 v = t.from + (t.to - t.from) * f;
    if (t.kind == Tween::Kind::Alpha)
      t.image->setAlpha(v.x);
    else
      t.object->transform().setLocalScale(v);
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.elapsed >= t.duration; });
}

void Tweens::dropScene(const Scene& scene) {
  std::erase_if(tweens_, [&](const Tween& t) {
    GameObject* o = t.object.get();
    return !o || &o->scene() == &scene;
  });
}

void Tweens::dropObject(const GameObject& object) {
  std::erase_if(tweens_, [&](const Tween& t) {
    for (const GameObject* o = t.object.get(); o; o = o->parent())
      if (o == &object) return true;
    return false;
  });
}

}  // namespace furrow
