// Tweens: fade an image's alpha and scale an object, linearly from the current value, on scaled
// time. A new tween of the same property of the same target replaces the running one.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace furrow {

class GameObject;
class Image;
class Scene;

class Tweens {
 public:
  void fadeAlpha(Image& image, float to, float seconds);
  void scaleTo(GameObject& object, Vec3 to, float seconds);
  // Advances every tween by scaled seconds.
  void advance(float seconds);
  // Drops tweens whose target belongs to the scene, or is the object (or its image).
  void dropScene(const Scene& scene);
  void dropObject(const GameObject& object);
  size_t running() const { return tweens_.size(); }
  // Whether an alpha tween of `image` toward `to` is under way.
  bool fadingTo(const Image& image, float to) const;

 private:
  struct Tween {
    enum class Kind { Alpha, Scale } kind;
    Weak<GameObject> object;  // a tween whose target is gone ends
    Weak<Image> image;
    Vec3 from, to;
    float duration, elapsed;
  };
  void add(Tween t);
  std::vector<Tween> tweens_;
};

}  // namespace furrow
