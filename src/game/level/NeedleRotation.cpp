/*
 * Turns a needle a fixed step per frame until its angle reaches kEnd, then treats the fuel as
 * spent. A second chance is offered first, and only if that is refused does the level go to the
 * fade and LevelFail.
 */
#include "game/level/NeedleRotation.h"

#include "game/level/MainScript.h"
#include "game/level/WatchAd.h"
#include "game/state/LevelHandOff.h"
#include "game/state/Lookup.h"

namespace furrow::game {

void NeedleRotation::describe(Type<NeedleRotation>& t) {
  t.field("needle", &NeedleRotation::needle)
      .field("Fadingbg", &NeedleRotation::Fadingbg)
      .field("angle", &NeedleRotation::angle)
      .field("_mainscript", &NeedleRotation::_mainscript)
      .method("LevelFail", &NeedleRotation::LevelFail);
}

void NeedleRotation::start() {
  Fadingbg = findTagged(*this, "FadingBg");
  if (GameObject* camera = findNamed(*this, "Main Camera")) {
    _mainscript = camera->getComponent<MainScript>();
    if (!_mainscript) reportMissing(*this, "'Main Camera' has no MainScript");
  }
  if (!needle) reportMissing(*this, "field 'needle' is not set");
}

void NeedleRotation::update() {
  if (angle < kEnd && needle) {
    needle->transform().rotate(Vec3(0, 0, kStepDegrees));
    // Read back from the transform, not summed, so a rotation applied to the needle elsewhere also
    // counts.
    angle = needle->transform().rotation().z;
  }
  // At kEnd the turning stops but the steps below run in every later update, so they must tolerate
  // repetition.
  if (angle < kEnd) return;
  handoff::failureReason(*this) = handoff::kOutOfFuel;  // also the reason if the second chance is refused
  if (offerWatchAd(_mainscript.get())) return;
  handoff::decide(*this, Fadingbg.get(), true, "LevelFail");
}

void NeedleRotation::LevelFail() { handoff::fail(*this); }

}  // namespace furrow::game
