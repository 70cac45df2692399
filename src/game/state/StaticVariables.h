// The run's flags and counters that no subsystem owns: the HUD's sound-button presses, the sound
// switch, the vehicle shown in vehicle selection, and the values carried with their start and reset
// values that nothing reads. The level number (LevelChoice), the camera mode and the trolley's hitch
// (CameraState) and the work flag (ObjectiveState) live with the subsystems that read them.
// `reset` restores the per-level fields at the start of every level.
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct StaticVariables {
  bool isPessengerEntering = false;
  bool isPessengerLeaving = false;
  bool isHorseMoving = false;
  bool GameSuccess = false;
  bool isHorseAnimatingJumporRearUp = false;
  int Score = 0;
  bool TargetPoint = false;
  int AnimalId = 1;
  int Count = 0;
  int videocount = 0;
  bool healthbar = false;
  bool mathclamp = true;
  int NoofAnimalsDied = 0;
  int CheetahId = 1;
  bool isTouch = false;
  bool isTouchScreen = false;
  bool LionAttack = false;
  bool soundsEnabled = true;
  bool game_Pause = false;
  int CharacterCount = 0;
  int Soldier = 0;
  int Animals = 0;
  int MenCount = 0;
  int SoldierCount = 0;
  int AnimalCount = 0;
  int charactercount = 0;
  int animalcount1 = 0;
  int soldierscount = 0;
  bool person = false;
  bool person1 = false;
  bool NoSideRotate = false;
  bool isStandAnimRunning = false;
  bool StartWalking = false;
  bool SlowDown = false;
  bool iscolliding = false;
  int parkingcounter = 1;
  int runtimechildoffon = 0;
  int countforlevel = 0;
  int Parkingscounter = 0;
  int coincount = 0;
  int SandCounter = 0;
  int collisioncount = 0;
  int selectedBus = 0;
  int level1star = 0;
  int level2star = 0;
  int level3star = 0;
  int level4star = 0;
  int level5star = 0;
  int level6star = 0;
  int level7star = 0;
  int level8star = 0;
  int level9star = 0;
  int level10star = 0;
  int locks = 0;
  int rotationcounter = 0;
  bool animrunning = false;
  bool iscomplete = false;
  bool failed = false;

  // The per-level reset: every field back to its start value except the run-wide ones (the
  // menus' values, the sound flag, the stars and locks).
  void reset();

  // This run's (the run state of the component's engine).
  static StaticVariables& of(const Component& c);
  static StaticVariables& of(Host& e);
};

}  // namespace furrow::game
