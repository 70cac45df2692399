// Sounds of the world around the player.
//
// StepSound (on a walking body: the character or the camel): a footstep each `stride` metres it
// covers on the ground, from the grass clip or, on a road (an object named "Road" or "... Road",
// a unit square scaled to its size), the road clip, each a little higher or lower than the last so
// that a walk does not sound like a loop. A body with a rest clip (the camel) grunts when it lies
// down. The sources are made on the body's own object, placed in the world (spatial).
//
// CallSound (on an object with a one-shot source, e.g. a dog or a cow in a farmyard): plays it now
// and then, at gaps picked between `minGap` and `maxGap` seconds, at a pitch varied a little.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {
class AudioSource;
class CharacterController;
}  // namespace furrow

namespace furrow::game {

// A small deterministic pick of numbers in 0..1, so that runs and traces repeat.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next();

 private:
  uint32_t state_;
};

class StepSound : public Component {
 public:
  std::string grassClip = "step_grass";
  std::string roadClip = "step_road";
  std::string restClip;  // played when the body lies down; empty: none
  float stride = 0.75f;  // metres between steps
  static constexpr float kShortestStride = 0.1f;
  float volume = 1;
  static void describe(Type<StepSound>& t);

  // Whether a world point lies on one of the scene's roads.
  bool onRoad(Vec3 p) const;

  void awake() override;
  void start() override;
  void update() override;

 private:
  Weak<AudioSource> steps_;
  Weak<AudioSource> rest_;
  Weak<CharacterController> body_;
  std::vector<Weak<GameObject>> roads_;
  Vec3 last_{0, 0, 0};
  float walked_ = 0;
  bool lying_ = false;
  Dice dice_{0x51ed270bu};
};

class CallSound : public Component {
 public:
  float minGap = 6, maxGap = 15;  // seconds between calls
  static constexpr float kShortestGap = 0.5f;
  float pitchSpread = 0.08f;  // each call is up to this share higher or lower
  static void describe(Type<CallSound>& t);

  void start() override;
  void update() override;

 private:
  Weak<AudioSource> source_;
  float wait_ = 0;
  Dice dice_{0x2545f491u};
};

}  // namespace furrow::game
