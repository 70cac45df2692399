/*
 * Creates the run's state the first time it is reached, hands out references to its parts, and
 * writes its values out as JSON. The host owns the single object, so the references point into it
 * and last only as long as the host keeps it. Components and parts go through the same host
 * lookup, which also sets up the ad networks.
 */
#include "game/state/RunState.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/host.h"
#include "engine/settings.h"
#include "game/ads/AdManager.h"

namespace furrow::game {

// The state is handed to the host before Ads is constructed, so a nested call made during that
// construction would find the state instead of making a second one. Ads already set on the host
// are kept. Later calls skip this whole block, so ads are set up here on the first reach only.
RunState& RunState::of(Host& e) {
  if (!e.runState()) {
    e.setRunState(std::make_unique<RunState>());
    if (!e.ads()) e.setAds(std::make_unique<Ads>(e));
  }
  // The cast is unchecked: it relies on the host's run state being a RunState, so no other
  // RunStateBase type may be set on a host that runs this game.
  return static_cast<RunState&>(*e.runState());
}
RunState& RunState::of(const Component& c) { return of(c.engine()); }

// Each part reached through the run it belongs to.
// NOLINTBEGIN(bugprone-macro-parentheses): Part names a type, member a field.
#define FURROW_RUN_STATE_PART(Part, member)                  \
  Part& Part::of(Host& e) { return RunState::of(e).member; } \
  Part& Part::of(const Component& c) { return RunState::of(c).member; }
// Each line defines both overloads of `of` that the part declares in its own header. A new part
// needs a member in RunState and a line here, or its calls fail to link.
FURROW_RUN_STATE_PART(LevelChoice, level)
FURROW_RUN_STATE_PART(StaticVariables, vars)
FURROW_RUN_STATE_PART(StaticVariablestwo, two)
FURROW_RUN_STATE_PART(CameraState, camera)
FURROW_RUN_STATE_PART(ObjectiveState, objectives)
FURROW_RUN_STATE_PART(LevelState, gameplay)
FURROW_RUN_STATE_PART(MenuState, menus)
FURROW_RUN_STATE_PART(AdState, ads)
#undef FURROW_RUN_STATE_PART
// NOLINTEND(bugprone-macro-parentheses)

Ads& adNetworks(const Component& c) {
  Host& e = c.engine();
  // Called for its side effect, with the result dropped: the first reach creates the ads if the
  // host has none, and the dereference below depends on that.
  RunState::of(e);
  return *e.ads();
}

// The names are the ones the game's components are designed with; values kept by one class are
// named after it.
nlohmann::json RunState::toJson() const {
  // The object is flat although the values come from several parts, so every key must be unique: a
  // repeated one would silently overwrite the earlier value. Some keys differ only in case, such
  // as CharacterCount and charactercount. The default json object sorts its keys, so the order of
  // these lines does not show in the output.
  nlohmann::json j = nlohmann::json::object();
  j["isPessengerEntering"] = vars.isPessengerEntering;
  j["isPessengerLeaving"] = vars.isPessengerLeaving;
  j["isHorseMoving"] = vars.isHorseMoving;
  j["LevelCounter"] = level.LevelCounter;
  j["GameSuccess"] = vars.GameSuccess;
  j["LevelEnd"] = camera.LevelEnd;
  j["isHorseAnimatingJumporRearUp"] = vars.isHorseAnimatingJumporRearUp;
  j["MaxLevels"] = level.MaxLevels;
  j["ExitNow"] = objectives.ExitNow;
  j["Score"] = vars.Score;
  j["TargetPoint"] = vars.TargetPoint;
  j["AnimalId"] = vars.AnimalId;
  j["Count"] = vars.Count;
  j["videocount"] = vars.videocount;
  j["healthbar"] = vars.healthbar;
  j["mathclamp"] = vars.mathclamp;
  j["NoofAnimalsDied"] = vars.NoofAnimalsDied;
  j["CheetahId"] = vars.CheetahId;
  j["isTouch"] = vars.isTouch;
  j["isTouchScreen"] = vars.isTouchScreen;
  j["LionAttack"] = vars.LionAttack;
  j["soundsEnabled"] = vars.soundsEnabled;
  j["game_Pause"] = vars.game_Pause;
  j["CharacterCount"] = vars.CharacterCount;
  j["Soldier"] = vars.Soldier;
  j["Animals"] = vars.Animals;
  j["MenCount"] = vars.MenCount;
  j["SoldierCount"] = vars.SoldierCount;
  j["AnimalCount"] = vars.AnimalCount;
  j["charactercount"] = vars.charactercount;
  j["animalcount1"] = vars.animalcount1;
  j["soldierscount"] = vars.soldierscount;
  j["person"] = vars.person;
  j["person1"] = vars.person1;
  j["NoSideRotate"] = vars.NoSideRotate;
  j["isStandAnimRunning"] = vars.isStandAnimRunning;
  j["PivotChange"] = camera.PivotChange;
  j["StartWalking"] = vars.StartWalking;
  j["SlowDown"] = vars.SlowDown;
  j["iscolliding"] = vars.iscolliding;
  j["parkingcounter"] = vars.parkingcounter;
  j["runtimechildoffon"] = vars.runtimechildoffon;
  j["countforlevel"] = vars.countforlevel;
  j["Parkingscounter"] = vars.Parkingscounter;
  j["coincount"] = vars.coincount;
  j["SandCounter"] = vars.SandCounter;
  j["collisioncount"] = vars.collisioncount;
  j["selectedBus"] = vars.selectedBus;
  j["level1star"] = vars.level1star;
  j["level2star"] = vars.level2star;
  j["level3star"] = vars.level3star;
  j["level4star"] = vars.level4star;
  j["level5star"] = vars.level5star;
  j["level6star"] = vars.level6star;
  j["level7star"] = vars.level7star;
  j["level8star"] = vars.level8star;
  j["level9star"] = vars.level9star;
  j["level10star"] = vars.level10star;
  j["locks"] = vars.locks;
  j["rotationcounter"] = vars.rotationcounter;
  j["animrunning"] = vars.animrunning;
  j["iscomplete"] = vars.iscomplete;
  j["failed"] = vars.failed;
  j["MakeAJoint"] = two.MakeAJoint;
  j["wheatcropscount"] = two.wheatcropscount;
  j["isSitting"] = objectives.isSitting;
  // The prefix keeps equal field names apart: gameplay and menus both have a `count`. The dot is
  // part of the key and makes no nested object.
  j["MainScript.targetTime"] = gameplay.targetTime;
  j["MainScript.a"] = gameplay.a;
  j["MainScript.count"] = gameplay.count;
  j["GameOverScript.count"] = menus.count;
  // Only whether it is set is written, as true or false.
  j["AdManager.instence"] = static_cast<bool>(ads.instence);
  j["Cutter.treecount"] = objectives.treecount;
  return j;
}

}  // namespace furrow::game
