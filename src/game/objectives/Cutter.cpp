/*
 * Turns the saw button and physics contacts into felled trees. The button callbacks only flip a
 * flag and the sound; each contact step reads that flag to start or cancel cut routines, and a
 * routine that finishes makes the tree's body non-kinematic. The exit callback tells a felled tree
 * from one merely touched by that same kinematic state, so the release must come before the tree
 * leaves the trigger.
 */
#include "game/objectives/Cutter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/host.h"
#include "engine/physics/physics.h"
#include "game/objectives/ObjectiveState.h"
#include "game/state/LevelHandOff.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

namespace {
bool isTree(const GameObject& o) { return o.compareTag("Trees"); }
}  // namespace

void Cutter::describe(Type<Cutter>& t) {
  t.field("speed", &Cutter::speed)
      .field("Fadingbg", &Cutter::Fadingbg)
      .method("OnCutterDown", &Cutter::OnCutterDown)
      .method("OnCutterUp", &Cutter::OnCutterUp)
      .method("cutter", &Cutter::cutter)
      .method("LevelSuccess", &Cutter::LevelSuccess);
}

void Cutter::start() {
  Fadingbg = links_.tagged("FadingBg");
  ObjectiveState::of(*this).treecount = 0;
}

void Cutter::update() {
  if (iscutterdown) cutter();
  sawNote();
}

void Cutter::sawNote() {
  constexpr float kCuttingPitch = 1.4f, kGlideSeconds = 0.3f;
  const float dt = engine().time().deltaTime;
  biting_ = std::max(0.0f, biting_ - dt);
  const float target = iscutterdown && biting_ > 0 ? kCuttingPitch : 1.0f;
  // Smoothing by elapsed time, so the glide is the same at any frame rate: 0.3 s closes about 63 %
  // of the gap, taking the pitch from 1.0 to about 1.25 on its way to 1.4.
  sawPitch_ += (target - sawPitch_) * (1.0f - std::exp(-dt / kGlideSeconds));
  if (auto* sound = gameObject().getComponent<AudioSource>()) sound->pitch = sawPitch_;
}

void Cutter::OnCutterDown() {
  setSawSound(true);
  iscutterdown = true;
}

void Cutter::OnCutterUp() {
  setSawSound(false);
  iscutterdown = false;
}

// At speed 1, a frame of 0.02 s turns the saw by 7.2 degrees.
void Cutter::cutter() { transform().rotate(Vec3(speed * 360.0f * engine().time().deltaTime, 0, 0)); }

void Cutter::setSawSound(bool on) {
  if (auto* sound = links_.component<AudioSource>(&gameObject(), "AudioSource")) sound->setEnabled(on);
}

void Cutter::onTriggerStay(Collider& other) {
  if (!isTree(other.gameObject())) return;
  if (iscutterdown) {
    biting_ = kBiteHold;
    links_.showImage("Hand", false);
    // The oldest waiting routine releases the tree; those started after it only set the same state
    // again.
    startRoutine(CutTree(&other));
  } else {
    links_.showImage("Hand", true);
    stopAllRoutines();
  }
}

void Cutter::onTriggerExit(Collider& other) {
  GameObject& tree = other.gameObject();
  if (!isTree(tree)) return;
  links_.showImage("Hand", false);
  stopAllRoutines();

  RigidBody* body = other.attachedRigidbody();
  if (!body) {
    links_.report("tree '" + tree.path() + "' has no rigid body (a tree needs a kinematic one)");
    return;
  }
  if (body->isKinematic()) return;  // left the saw standing: not cut
  links_.showImage("Hand", false);
  int count = ++StaticVariablestwo::of(*this).wheatcropscount;
  tree.setTag("Untagged");  // never counted or cut again
  log().info(std::to_string(count));
  if (count >= kTreesToPass) handoff::decide(*this, Fadingbg.get(), true, "LevelSuccess");
}

// The collider is held weakly: the tree may be destroyed before the wait is over.
Routine Cutter::CutTree(Weak<Collider> tree) {
  co_await seconds(kCutSeconds);
  Collider* collider = tree.get();
  if (!collider) co_return;
  if (RigidBody* body = collider->attachedRigidbody())
    body->setKinematic(false);
  else
    links_.report("tree '" + collider->gameObject().path() + "' has no rigid body (a tree needs a kinematic one)");
}

void Cutter::LevelSuccess() { handoff::pass(*this); }

}  // namespace furrow::game
