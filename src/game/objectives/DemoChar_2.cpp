/*
 * Drives a body from input in a fixed order each frame: on the ground it picks a clip, then sets
 * the yaw and a fresh motion vector, and last it applies gravity and moves. The choice of clip
 * also sets the pace, because the walking branches write RunSpeed, which the move at the end of
 * the same frame uses. In the air the clip and yaw are left alone, and the body coasts on its last
 * grounded vector and pace.
 */
#include "game/objectives/DemoChar_2.h"

#include "engine/animation.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/ObjectiveState.h"

namespace furrow::game {

void DemoChar_2::describe(Type<DemoChar_2>& t) {
  t.field("ForwardSpeed", &DemoChar_2::ForwardSpeed)
      .field("BackwardSpeed", &DemoChar_2::BackwardSpeed)
      .field("JumpForce", &DemoChar_2::JumpForce)
      .field("speed", &DemoChar_2::speed)
      .field("ForwardDirection", &DemoChar_2::ForwardDirection)
      .field("charController", &DemoChar_2::charController)
      .field("gravity", &DemoChar_2::gravity)
      .field("RunSpeed", &DemoChar_2::RunSpeed)
      .field("anim", &DemoChar_2::anim)
      .field("forward", &DemoChar_2::forward)
      .field("backward", &DemoChar_2::backward)
      .field("right", &DemoChar_2::right)
      .field("left", &DemoChar_2::left)
      .field("aggressive", &DemoChar_2::aggressive)
      .field("maincam", &DemoChar_2::maincam)
      .field("SprintSpeed", &DemoChar_2::SprintSpeed)
      .method("jump", &DemoChar_2::jump)
      .method("Punch", &DemoChar_2::Punch)
      .method("AttackButtonDown", &DemoChar_2::AttackButtonDown)
      .method("AttackButtonUp", &DemoChar_2::AttackButtonUp);
}

void DemoChar_2::start() {
  charController = links_.component<CharacterController>(&gameObject(), "CharacterController");
  aggressive = false;
  links_.field(anim ? &anim->gameObject() : nullptr, "anim");
}

void DemoChar_2::update() {
  if (!charController) return;
  const Input& input = engine().input();
  const float dt = engine().time().deltaTime;
  const float horizontal = input.axis("Horizontal");
  const float vertical = input.axis("Vertical");

  if (charController->isGrounded()) {
    chooseAnimation(horizontal, vertical);
    // Only the yaw turns; pitch and roll are levelled every grounded frame.
    const float yaw = transform().localEulerAngles().y + horizontal * kTurnDegreesPerUnit;
    transform().setLocalEulerAngles(Vec3(0, yaw, 0));
    // Replacing the whole vector drops the fall gathered in the air. The stick value stays in its
    // length, so a push of 0.5 at a RunSpeed of 2 moves 1 unit per second.
    ForwardDirection = transform().transformDirection(Vec3(0, 0, vertical));
  }
  // In the air the last grounded motion carries on and the fall builds up.
  ForwardDirection.y -= gravity * dt;
  charController->move(ForwardDirection * (dt * RunSpeed));
}

// The first rule whose condition holds picks the animation, and only that one.
void DemoChar_2::chooseAnimation(float horizontal, float vertical) {
  const Input& input = engine().input();
  // Turning counts only after both walking rules have failed, so the sprint needs a sideways push
  // beyond 0.1 while vertical is inside the dead zone and both flags are off.
  const bool turning = horizontal > kAxisDeadZone || horizontal < -kAxisDeadZone;
  // The flag affects the clip and the pace only. The motion comes from the vertical axis, to which
  // update applies no dead zone.
  if (vertical > kAxisDeadZone || forward) {
    crossFade("Walk");
    RunSpeed = ForwardSpeed;
  } else if (vertical < -kAxisDeadZone || backward) {
    crossFade("Walk");
    RunSpeed = BackwardSpeed;
  } else if (turning && input.button("Jump")) {
    // Sprint: it does not move the body by itself, but every later forward walk is faster.
    ForwardSpeed = SprintSpeed;
    if (anim) anim->setSpeed("Walk", 0.5f);
  } else if (input.button("Punch")) {
    if (auto* own = links_.component<Animation>(&gameObject(), "Animation")) own->crossFade("1h_attack2");
    if (anim) anim->setSpeed("1h_attack2", 1);
    log().info("a");
  } else if (turning) {
    // Turning on the spot leaves RunSpeed as the last walk set it.
    crossFade("Walk");
  } else if (ObjectiveState::of(*this).isSitting) {
    // Sitting is tested after the input rules, so a sitting body still walks, turns or punches
    // when told to.
    crossFade("Rest Lying", 0.1f);
    if (anim) anim->setWrap(Animation::Wrap::Once);
  } else {
    crossFade("Idle", 0.1f);
  }
}

void DemoChar_2::crossFade(const char* clip, float seconds) {
  if (anim) anim->crossFade(clip, seconds);
}

void DemoChar_2::jump() {
  if (anim) {
    if (anim->isPlaying("idle2")) anim->stop();
    anim->play("jump");
    anim->setSpeed("jump", 0.2f);
  }
  // The jump is a single lift of 3 units written straight to the position, not a velocity; gravity
  // in update brings the body down again.
  transform().setPosition(transform().position() + Vec3(0, kJumpHeight, 0));
  log().info("aaaa");
}

void DemoChar_2::Punch() {
  if (anim) anim->setSpeed("H2H_punch", 1);
}

void DemoChar_2::AttackButtonDown() { aggressive = true; }
void DemoChar_2::AttackButtonUp() { aggressive = false; }

}  // namespace furrow::game
