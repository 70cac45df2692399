// Run-wide state that every game component reads and writes in place. It lives for the whole run
// (it survives scene changes) and is never stored; what must survive a restart is in the progress
// keys. `reset` restores the per-level fields at the start of every level.
#pragma once

namespace furrow::game {

class StaticVariables {
 public:
  StaticVariables() = delete;

  static inline bool isPessengerEntering = false;
  static inline bool isPessengerLeaving = false;
  static inline bool isHorseMoving = false;
  static inline int LevelCounter = 1;
  static inline bool GameSuccess = false;
  static inline bool LevelEnd = false;
  static inline bool isHorseAnimatingJumporRearUp = false;
  static inline int MaxLevels = 10;
  static inline bool ExitNow = false;
  static inline int Score = 0;
  static inline bool TargetPoint = false;
  static inline int AnimalId = 1;
  static inline int Count = 0;
  static inline int videocount = 0;
  static inline bool healthbar = false;
  static inline bool mathclamp = true;
  static inline int NoofAnimalsDied = 0;
  static inline int CheetahId = 1;
  static inline bool isTouch = false;
  static inline bool isTouchScreen = false;
  static inline bool LionAttack = false;
  static inline bool soundsEnabled = true;
  static inline bool game_Pause = false;
  static inline int CharacterCount = 0;
  static inline int Soldier = 0;
  static inline int Animals = 0;
  static inline int MenCount = 0;
  static inline int SoldierCount = 0;
  static inline int AnimalCount = 0;
  static inline int charactercount = 0;
  static inline int animalcount1 = 0;
  static inline int soldierscount = 0;
  static inline bool person = false;
  static inline bool person1 = false;
  static inline bool NoSideRotate = false;
  static inline bool isStandAnimRunning = false;
  static inline int PivotChange = 0;
  static inline bool StartWalking = false;
  static inline bool SlowDown = false;
  static inline bool iscolliding = false;
  static inline int parkingcounter = 1;
  static inline int runtimechildoffon = 0;
  static inline int countforlevel = 0;
  static inline int Parkingscounter = 0;
  static inline int coincount = 0;
  static inline int SandCounter = 0;
  static inline int collisioncount = 0;
  static inline int selectedBus = 0;
  static inline int level1star = 0;
  static inline int level2star = 0;
  static inline int level3star = 0;
  static inline int level4star = 0;
  static inline int level5star = 0;
  static inline int level6star = 0;
  static inline int level7star = 0;
  static inline int level8star = 0;
  static inline int level9star = 0;
  static inline int level10star = 0;
  static inline int locks = 0;
  static inline int rotationcounter = 0;
  static inline bool animrunning = false;
  static inline bool iscomplete = false;
  static inline bool failed = false;

  // The per-level reset: every field back to its start value except the run-wide ones (the level
  // number, the menus' values, the sound flag, the stars and locks).
  static void reset();
  // Every field back to the value a new run of the application sees.
  static void restoreStartValues();
};

}  // namespace furrow::game
