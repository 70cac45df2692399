// The vehicle selection, on the scene's camera beside its audio service. Left and Right step the
// selected entry (kept in `StaticVariables::selectedBus`, 0 on entry) and the camera glides to the
// entry's viewpoint, covering the same share of the remaining way every frame. Each frame only the
// buttons that lead to another entry, and the selected entry's name, are shown. Select loads the gameplay scene 3 s
// later; Back returns to the level selection.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow::game {

class AudioScript;

class VehicleSelection : public Component {
 public:
  static constexpr float kSelectDelay = 3;
  struct Viewpoint {
    Vec3 position;
    Vec3 euler;  // degrees
  };
  // The camera's viewpoint for entries 0 and 1; other entries leave the camera where it is.
  static constexpr Viewpoint kViewpoints[2] = {
      {{401.95f, 17.43f, 603.18f}, {17.2255f, 119.4254f, 0}},
      {{453.5668f, 17.31623f, 607.1238f}, {17.5697f, 196.0239f, 0}},
  };

  Weak<GameObject> leftButton;
  Weak<GameObject> rightButton;
  Weak<GameObject> backButton;
  Weak<GameObject> selectButton;
  std::vector<Weak<GameObject>> List;   // entry n is shown when n is selected
  std::vector<Weak<GameObject>> Names;  // entry n's name label: only the selected entry's is shown
  std::string selectSound;
  std::string clickSound;
  int selectedBus = 0;
  Weak<GameObject> loading;
  float speed = 1;  // share of the remaining glide per second

  static void describe(Type<VehicleSelection>& t);

  void start() override;
  void update() override;

  void Left();
  void Right();
  void Select();
  void Playnextscene();
  void Back();

  // Shows element `n` of `mlist`; earlier selected entries stay shown.
  static void setListEntryActive(const std::vector<Weak<GameObject>>& mlist, int n);
  // Hides Left on the first entry and Right on the last (with one entry: Left shown, Right hidden).
  void setLeftRightButtons(int number, int min, int max);

 private:
  void glideTo(const Viewpoint& view, float factor);

  Weak<AudioScript> _mAudioScript;
};

}  // namespace furrow::game
