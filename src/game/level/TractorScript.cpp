/*
 * Turns the vehicle's physics events into the level's outcome. A trigger event leads to parking or
 * to a pass through the hand-off; a collision leads to the watch-ad offer or to a failure through
 * the same hand-off. Collision enter and exit share a list of touch counts per object, and with it
 * the time the vehicle last came free, which together decide whether a touch belongs to a crash
 * already forgiven.
 */
#include "game/level/TractorScript.h"

#include <algorithm>

#include "engine/host.h"
#include "engine/physics/physics.h"
#include "engine/ui.h"
#include "game/camera/CameraState.h"
#include "game/level/MainScript.h"
#include "game/level/WatchAd.h"
#include "game/state/LevelChoice.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void TractorScript::describe(Type<TractorScript>& t) { t.field("_main", &TractorScript::_main); }

void TractorScript::onTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  const int level = LevelChoice::of(*this).LevelCounter;
  // Outside levels 1 to 10 an arrival does nothing. Level 3 parks the vehicle, level 4 passes at
  // once, and level 11 does neither.
  const bool inRange = level >= 1 && level <= 10;
  if (entering.compareTag("Destination") && inRange && level % 2 == 1) park(entering);
  // The parked trigger is inactive by now but keeps its tag; the level parity keeps both from
  // applying to one arrival.
  if (entering.compareTag("Destination") && inRange && level % 2 == 0)
    handoff::pass(*this, handoff::Order::LoadThenKey);
}

void TractorScript::park(GameObject& destinationTrigger) {
  if (GameObject* destination = findNamed(*this, "Destination")) {
    transform().setPosition(destination->transform().position());
    transform().setRotation(destination->transform().rotation());
  }
  if (auto* body = getComponent<RigidBody>()) {
    // Freezing all six axes and clearing both velocities holds the vehicle at the spot, with no
    // leftover motion from the drive in.
    body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
  } else {
    reportMissing(*this, "the vehicle has no rigid body to freeze");
  }
  if (_main && _main->Gameplaybuttons) _main->Gameplaybuttons->setActive(false);
  if (GameObject* character = childAt(*this, findNamed(*this, "Character"), 0)) {
    character->setActive(true);
    if (GameObject* place = findNamed(*this, "CharacterPlace"))
      character->transform().setPosition(place->transform().position());
  }
  if (GameObject* stick = childAt(*this, findNamed(*this, "Joystick"), 0)) {
    if (auto* image = stick->getComponent<Image>())
      image->setEnabled(true);
    else
      reportMissing(*this, "'" + stick->path() + "' has no image");
  }
  CameraState::of(*this).PivotChange = 5;
  destinationTrigger.setActive(false);
}

// The reference points into `contacts_`, so it holds only until the next call, which may erase or
// add entries and move the rest.
TractorScript::Contact& TractorScript::contactWith(GameObject& other) {
  std::erase_if(contacts_, [](const Contact& c) { return !c.other.get(); });
  for (Contact& c : contacts_)
    if (c.other.get() == &other) return c;
  return contacts_.emplace_back(Contact{&other});
}

// A body taken out of the world sends no exit: one that is inactive touches nothing.
bool TractorScript::touchingAnything() const {
  return std::any_of(contacts_.begin(), contacts_.end(), [](const Contact& c) {
    GameObject* o = c.other.get();
    return c.touching > 0 && o && o->activeInHierarchy();
  });
}

void TractorScript::onCollisionEnter(const Collision& collision) {
  const double now = engine().time().time;
  // Forgiveness covers touches during contact and shortly after it. With the vehicle free since
  // 10.0, a touch at 11.2 is the same crash and one at 11.6 is a new one.
  const bool sameCrash = forgiving_ && (touchingAnything() || now - freeSince_ < kFreeSeconds);
  // Counted only after `sameCrash` is worked out: otherwise this very touch would make
  // touchingAnything() true, and after one offer no later crash could count as new.
  if (collision.gameObject) ++contactWith(*collision.gameObject).touching;
  if (offerWatchAd(_main.get())) {
    // Giving up on the dialogue ends the level for this reason.
    handoff::failureReason(*this) = handoff::kCrashed;
    forgiving_ = true;
    return;
  }
  if (sameCrash) return;
  forgiving_ = false;
  handoff::failureReason(*this) = handoff::kCrashed;
  handoff::fail(*this, handoff::Order::KeyThenLoad);
}

void TractorScript::onCollisionExit(const Collision& collision) {
  if (!collision.gameObject) return;
  Contact& contact = contactWith(*collision.gameObject);
  // Kept at zero or above, so that an exit with no counted enter cannot cancel out a later touch.
  contact.touching = std::max(contact.touching - 1, 0);
  if (!touchingAnything()) freeSince_ = engine().time().time;
}

}  // namespace furrow::game
