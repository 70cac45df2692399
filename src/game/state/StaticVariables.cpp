/*
 * Restores the class-wide values by plain assignment in two layers: the per-level fields alone, or
 * those and the run-wide ones together. The values repeat the initialisers in the header, so a new
 * field or a changed default has to be entered in both places.
 */
#include "game/state/StaticVariables.h"

namespace furrow::game {

void StaticVariables::reset() {
  isPessengerEntering = false;
  isPessengerLeaving = false;
  isHorseMoving = false;
  GameSuccess = false;
  LevelEnd = false;
  isHorseAnimatingJumporRearUp = false;
  ExitNow = false;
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
  PivotChange = 0;
  StartWalking = false;
  SlowDown = false;
  iscolliding = false;
  // Counts from 1, unlike Parkingscounter below, a separate field that counts from 0.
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

void StaticVariables::restoreStartValues() {
  // The list below holds just what reset leaves alone; a field missing from both would keep its
  // old value.
  reset();
  LevelCounter = 1;
  MaxLevels = 10;
  AnimalId = 1;
  healthbar = false;
  CheetahId = 1;
  isTouch = false;
  isTouchScreen = false;
  soundsEnabled = true;
  game_Pause = false;
  selectedBus = 0;
  level1star = level2star = level3star = level4star = level5star = 0;
  level6star = level7star = level8star = level9star = level10star = 0;
  locks = 0;
}

}  // namespace furrow::game
