// A short burst of sparks from a star as the results screen reveals it: a fixed pool of the spark
// images under this object (its children, inactive in the scene) is thrown out from the star, falls
// and fades within a second. Nothing is made or freed per spark; a burst while the pool is busy
// takes the sparks that have flown longest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow::game {

class StarBurst : public Component {
 public:
  static constexpr float kLife = 0.9f;     // seconds a spark flies
  static constexpr float kGravity = -700;  // canvas units per second squared
  static constexpr float kTopSpeed = 360;  // canvas units per second
  static constexpr int kPerBurst = 12;

  static void describe(Type<StarBurst>& t);
  void update() override;

  // Throws sparks out from the centre of `star`, a rectangle of the same canvas.
  void burst(GameObject& star);
  // Sparks in flight.
  int flying() const;

 private:
  struct Spark {
    Weak<GameObject> image;
    Vec2 velocity{0, 0};
    float age = kLife;  // done
    float alpha = 1;
  };
  float random01();

  std::vector<Spark> sparks_;
  size_t next_ = 0;
  uint32_t seed_ = 0x2545F491u;
};

}  // namespace furrow::game
