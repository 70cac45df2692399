/*
 * Enters the objective components in the type registry, each under a text name equal to its class
 * name, odd spellings included.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/objectives/CharacterScript.h"
#include "game/objectives/Cutter.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/DropCharacterSystem.h"
#include "game/objectives/Farming.h"
#include "game/objectives/Level2script.h"
#include "game/objectives/MakeAJoint.h"
#include "game/objectives/RopePull.h"
#include "game/objectives/charcterDestinition.h"

namespace furrow::game::objectives {

// A new objective component needs its header included above and a row here. The class and its name
// are passed separately, so the compiler does not notice when they differ: keep both in step when
// renaming a class.
void registerTypes() {
  registry().add<MakeAJoint>("MakeAJoint");
  registry().add<Farming>("Farming");
  registry().add<Cutter>("Cutter");
  registry().add<Level2script>("Level2script");
  registry().add<charcterDestinition>("charcterDestinition");
  registry().add<DropCharacterSystem>("DropCharacterSystem");
  registry().add<DermonLevel2ndScript>("DermonLevel2ndScript");
  registry().add<CharacterScript>("CharacterScript");
  registry().add<DemoChar_2>("DemoChar_2");
  registry().add<RopePull>("RopePull");
}

}  // namespace furrow::game::objectives
