#include "content/glue/DriverControls.h"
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
  r.add<SteeringWheel>("SteeringWheel");
  r.add<SteeringChoice>("SteeringChoice");
  r.add<OnFootHud>("OnFootHud");
  r.add<ScreenButton>("ScreenButton");
  r.add<CameraModeName>("CameraModeName");
  r.add<TiltToggle>("TiltToggle");
}

}  // namespace furrow::content
