/*
 * Copies the game's run state from the static members of StaticVariables and StaticVariablestwo
 * into a JSON object that the caller supplies. The values are a snapshot taken during the call, so
 * later changes to the statics do not reach the JSON. The statics are only read.
 */
#include "game/state/RunStateJson.h"

#include <nlohmann/json.hpp>

#include "game/state/StaticVariables.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

// Both classes share one flat object, so a key must be unique across the two; a repeated one would
// silently replace the earlier value. `j` may be null, which the first assignment turns into an
// object, but the library throws for an array or a number. Other keys already in `j` stay.
void addStaticVariables(nlohmann::json& j) {
  j["isPessengerEntering"] = StaticVariables::isPessengerEntering;
  j["isPessengerLeaving"] = StaticVariables::isPessengerLeaving;
  j["isHorseMoving"] = StaticVariables::isHorseMoving;
  // The level that levelIn, deliveryLevel and the walking character's destination test compare
  // against.
  j["LevelCounter"] = StaticVariables::LevelCounter;
  j["GameSuccess"] = StaticVariables::GameSuccess;
  // Raised when the trolley is hitched.
  j["LevelEnd"] = StaticVariables::LevelEnd;
  j["isHorseAnimatingJumporRearUp"] = StaticVariables::isHorseAnimatingJumporRearUp;
  j["MaxLevels"] = StaticVariables::MaxLevels;
  j["ExitNow"] = StaticVariables::ExitNow;
  j["Score"] = StaticVariables::Score;
  j["TargetPoint"] = StaticVariables::TargetPoint;
  j["AnimalId"] = StaticVariables::AnimalId;
  j["Count"] = StaticVariables::Count;
  j["videocount"] = StaticVariables::videocount;
  j["healthbar"] = StaticVariables::healthbar;
  j["mathclamp"] = StaticVariables::mathclamp;
  j["NoofAnimalsDied"] = StaticVariables::NoofAnimalsDied;
  j["CheetahId"] = StaticVariables::CheetahId;
  j["isTouch"] = StaticVariables::isTouch;
  j["isTouchScreen"] = StaticVariables::isTouchScreen;
  j["LionAttack"] = StaticVariables::LionAttack;
  j["soundsEnabled"] = StaticVariables::soundsEnabled;
  j["game_Pause"] = StaticVariables::game_Pause;
  j["CharacterCount"] = StaticVariables::CharacterCount;
  j["Soldier"] = StaticVariables::Soldier;
  j["Animals"] = StaticVariables::Animals;
  j["MenCount"] = StaticVariables::MenCount;
  j["SoldierCount"] = StaticVariables::SoldierCount;
  j["AnimalCount"] = StaticVariables::AnimalCount;
  // Keys are case-sensitive, so this entry and "CharacterCount" are two separate values.
  j["charactercount"] = StaticVariables::charactercount;
  j["animalcount1"] = StaticVariables::animalcount1;
  j["soldierscount"] = StaticVariables::soldierscount;
  j["person"] = StaticVariables::person;
  j["person1"] = StaticVariables::person1;
  j["NoSideRotate"] = StaticVariables::NoSideRotate;
  j["isStandAnimRunning"] = StaticVariables::isStandAnimRunning;
  j["PivotChange"] = StaticVariables::PivotChange;
  j["StartWalking"] = StaticVariables::StartWalking;
  j["SlowDown"] = StaticVariables::SlowDown;
  j["iscolliding"] = StaticVariables::iscolliding;
  j["parkingcounter"] = StaticVariables::parkingcounter;
  j["runtimechildoffon"] = StaticVariables::runtimechildoffon;
  j["countforlevel"] = StaticVariables::countforlevel;
  j["Parkingscounter"] = StaticVariables::Parkingscounter;
  j["coincount"] = StaticVariables::coincount;
  j["SandCounter"] = StaticVariables::SandCounter;
  j["collisioncount"] = StaticVariables::collisioncount;
  j["selectedBus"] = StaticVariables::selectedBus;
  j["level1star"] = StaticVariables::level1star;
  j["level2star"] = StaticVariables::level2star;
  j["level3star"] = StaticVariables::level3star;
  j["level4star"] = StaticVariables::level4star;
  j["level5star"] = StaticVariables::level5star;
  j["level6star"] = StaticVariables::level6star;
  j["level7star"] = StaticVariables::level7star;
  j["level8star"] = StaticVariables::level8star;
  j["level9star"] = StaticVariables::level9star;
  j["level10star"] = StaticVariables::level10star;
  j["locks"] = StaticVariables::locks;
  j["rotationcounter"] = StaticVariables::rotationcounter;
  j["animrunning"] = StaticVariables::animrunning;
  j["iscomplete"] = StaticVariables::iscomplete;
  j["failed"] = StaticVariables::failed;
  // Set by hitching an implement, but not by hitching the trolley, which raises LevelEnd instead.
  j["MakeAJoint"] = StaticVariablestwo::MakeAJoint;
  // Shared by all crops; the level passes when it exceeds 240, so first at 241.
  j["wheatcropscount"] = StaticVariablestwo::wheatcropscount;
}

}  // namespace furrow::game
