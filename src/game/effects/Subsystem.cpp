/*
 * Enters the effect component types in the registry, each under a string spelled exactly like its
 * class. It holds no effect logic; the work is done by the classes' own start, update and similar
 * methods.
 */
#include "engine/registry.h"
#include "game/Game.h"
#include "game/effects/CrashKnock.h"
#include "game/effects/ExcavatorChain.h"
#include "game/effects/HarvesterRotator.h"
#include "game/effects/Paintwork.h"
#include "game/effects/RotateWell.h"
#include "game/effects/RotateWell1.h"
#include "game/effects/Rotatedanda.h"
#include "game/effects/SeedDrillWheels.h"
#include "game/effects/SkidSound.h"
#include "game/effects/SkidSoundOwn.h"
#include "game/effects/WheelModel.h"
#include "game/effects/rotateTrafficWheel.h"
#include "game/effects/rotateWaterWellWheel.h"

namespace furrow::game::effects {

void registerTypes() {
  // One registry reference serves the whole list. SkidSound and SkidSoundOwn are entered
  // separately although they share the base WheelProbe, which has no entry of its own.
  Registry& r = registry();
  r.add<SkidSound>("SkidSound");
  r.add<SkidSoundOwn>("SkidSoundOwn");
  r.add<HarvesterRotator>("HarvesterRotator");
  r.add<SeedDrillWheels>("SeedDrillWheels");
  r.add<ExcavatorChain>("ExcavatorChain");
  r.add<Rotatedanda>("Rotatedanda");
  r.add<rotateTrafficWheel>("rotateTrafficWheel");
  r.add<rotateWaterWellWheel>("rotateWaterWellWheel");
  r.add<RotateWell>("RotateWell");
  r.add<RotateWell1>("RotateWell1");
  r.add<WheelModel>("WheelModel");
  r.add<CrashKnock>("CrashKnock");
  r.add<Paintwork>("Paintwork");
}

// The effects keep no class-wide values (the marks' material names are facts of the process).

}  // namespace furrow::game::effects
