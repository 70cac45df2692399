/*
 * Puts the per-level fields back by hand, so a new per-level field needs a line here or its value
 * carries over into the next level. Each value must match the initializer in the header, and not
 * all are zero: parkingcounter returns to 1 and mathclamp to true.
 */
#include "game/state/StaticVariables.h"

namespace furrow::game {

void StaticVariables::reset() {
  isPessengerEntering = false;
  isPessengerLeaving = false;
  isHorseMoving = false;
  GameSuccess = false;
  isHorseAnimatingJumporRearUp = false;
  Score = 0;
  TargetPoint = false;
  Count = 0;
  videocount = 0;
  mathclamp = true;
  NoofAnimalsDied = 0;
  LionAttack = false;
  CharacterCount = 0;
  Soldier = 0;
  Animals = 0;
  MenCount = 0;
  SoldierCount = 0;
  AnimalCount = 0;
  charactercount = 0;
  animalcount1 = 0;
  soldierscount = 0;
  person = false;
  person1 = false;
  NoSideRotate = false;
  isStandAnimRunning = false;
  StartWalking = false;
  SlowDown = false;
  iscolliding = false;
  parkingcounter = 1;
  runtimechildoffon = 0;
  countforlevel = 0;
  Parkingscounter = 0;
  coincount = 0;
  SandCounter = 0;
  collisioncount = 0;
  rotationcounter = 0;
  animrunning = false;
  iscomplete = false;
  failed = false;
}

}  // namespace furrow::game
