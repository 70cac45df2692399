// The camera mode and the trolley's hitch, which the follow cameras read every late pass. Both go
// back to their start values at every level start.
#pragma once

namespace furrow {
class Component;
class Host;
}  // namespace furrow

namespace furrow::game {

struct CameraState {
  // 0 to 3: the views the HUD's camera button cycles through; 5: after the tractor parks in an odd
  // level; 6: after the character reaches its target.
  int PivotChange = 0;
  bool LevelEnd = false;  // the trolley has been hitched in this level: the camera pulls back

  void reset() { *this = CameraState{}; }

  // This run's (the run state of the component's engine).
  static CameraState& of(const Component& c);
  static CameraState& of(Host& e);
};

}  // namespace furrow::game
