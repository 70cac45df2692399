/*
 * Enters the HUD, control, camera and field components in the shared registry, each under a string
 * name. The headers included here supply the classes, so a component added to the list needs its
 * header here too.
 */
#include "content/glue/Types.h"

#include "content/controls/KeyBindingButton.h"
#include "content/controls/KeyHelp.h"
#include "content/glue/CabDriver.h"
#include "content/glue/DriverControls.h"
#include "content/glue/FollowByLevel.h"
#include "content/glue/HudControls.h"
#include "content/glue/LevelHud.h"
#include "content/glue/PanelLink.h"
#include "content/glue/SecondChance.h"
#include "content/glue/WorkedGround.h"

namespace furrow::content {

// The registered name is a string of its own, here spelled like the class: renaming a class in C++
// leaves its string as it was, and whatever looks the type up by name depends on that string.
void registerGlueTypes() {
  Registry& r = registry();
  r.add<SecondChance>("SecondChance");
  r.add<VehiclePedals>("VehiclePedals");
  r.add<FieldWorkButton>("FieldWorkButton");
  r.add<PointingHand>("PointingHand");
  r.add<ModalPanels>("ModalPanels");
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
  r.add<FollowByLevel>("FollowByLevel");
  r.add<LevelHint>("LevelHint");
  r.add<FillPercent>("FillPercent");
  r.add<CropCount>("CropCount");
  r.add<ImagesInLevels>("ImagesInLevels");
  r.add<WorkedGround>("WorkedGround");
  r.add<CabDriver>("CabDriver");
  r.add<PanelLink>("PanelLink");
  r.add<KeyBindingButton>("KeyBindingButton");
  r.add<ResetKeys>("ResetKeys");
  r.add<KeyHelp>("KeyHelp");
}

}  // namespace furrow::content
