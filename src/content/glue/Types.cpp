#include "content/glue/HudControls.h"
#include "content/glue/SecondChance.h"
#include "content/glue/Types.h"

namespace furrow::content {

void registerGlueTypes() {
  Registry& r = registry();
  r.add<SecondChance>("SecondChance");
  r.add<VehiclePedals>("VehiclePedals");
  r.add<FieldWorkButton>("FieldWorkButton");
  r.add<ScreenJoystick>("ScreenJoystick");
  r.add<SceneLink>("SceneLink");
  r.add<EnableImages>("EnableImages");
  r.add<ShowInLevels>("ShowInLevels");
  r.add<LevelClock>("LevelClock");
}

}  // namespace furrow::content
