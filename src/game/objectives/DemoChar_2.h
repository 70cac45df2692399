// The on-foot controller of a walkable body (the walking character or the camel). Each frame it
// reads the virtual joystick and buttons, picks the body's animation, turns it, and moves it
// through its character controller, with gravity while it is in the air.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "game/objectives/SceneLinks.h"

namespace furrow {
class Animation;
class CharacterController;
}  // namespace furrow

namespace furrow::game {

class DemoChar_2 : public Component {
 public:
  float ForwardSpeed = 2;   // walking forward; the sprint input raises it to SprintSpeed for good
  float BackwardSpeed = 3;  // walking backward
  float JumpForce = 2;
  float speed = 0;
  Vec3 ForwardDirection{0, 0, 0};            // motion in world space; y carries the fall
  Weak<CharacterController> charController;  // taken on the first frame
  float gravity = 9.81f;
  float RunSpeed = 5;  // scales the whole motion, the fall included
  Weak<Animation> anim;
  bool forward = false;   // counts as forward input
  bool backward = false;  // counts as backward input
  bool right = false;
  bool left = false;
  bool aggressive = false;  // the attack button is held
  Weak<GameObject> maincam;
  // What the sprint input raises ForwardSpeed to; the scene sets a pace its body could manage.
  float SprintSpeed = 10;

  static void describe(Type<DemoChar_2>& t);

  void jump();
  void Punch();
  void AttackButtonDown();
  void AttackButtonUp();

  void start() override;
  void update() override;

 private:
  static constexpr float kAxisDeadZone = 0.1f;
  static constexpr float kTurnDegreesPerUnit = 0.8f;  // per frame, not scaled by time
  static constexpr float kJumpHeight = 3;

  void chooseAnimation(float horizontal, float vertical);
  void crossFade(const char* clip, float seconds = 0.3f);

  SceneLinks links_{*this};
};

}  // namespace furrow::game
