/*
 * Steps a shared selection index and moves its own transform to match. Left() and Right() change
 * StaticVariables::selectedBus and switch on the new entry; update() reads that index every frame
 * to set the arrow buttons, the name labels and the glide, so a step needs no further call.
 * Select() shows the loading object and delays the scene change, while Back() asks for its scene
 * at once. Stepping works on the shared index, not on the field of the same name in this class.
 */
#include "game/menus/VehicleSelection.h"

#include "engine/host.h"
#include "game/audio/AudioScript.h"
#include "game/menus/MenuServices.h"
#include "game/state/GameTime.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariables.h"

namespace furrow::game {

void VehicleSelection::describe(Type<VehicleSelection>& t) {
  t.field("leftButton", &VehicleSelection::leftButton)
      .field("rightButton", &VehicleSelection::rightButton)
      .field("backButton", &VehicleSelection::backButton)
      .field("selectButton", &VehicleSelection::selectButton)
      .field("List", &VehicleSelection::List)
      .field("Names", &VehicleSelection::Names)
      .asset("selectSound", &VehicleSelection::selectSound, AssetKind::Clip)
      .asset("clickSound", &VehicleSelection::clickSound, AssetKind::Clip)
      .field("selectedBus", &VehicleSelection::selectedBus)
      .field("loading", &VehicleSelection::loading)
      .field("speed", &VehicleSelection::speed)
      .method("Left", &VehicleSelection::Left)
      .method("Right", &VehicleSelection::Right)
      .method("Select", &VehicleSelection::Select)
      .method("Playnextscene", &VehicleSelection::Playnextscene)
      .method("Back", &VehicleSelection::Back);
}

void VehicleSelection::start() {
  // The pause panel can lead here with time stopped; the delayed load below needs it running.
  ensureTimeRuns(engine());
  // Reset on entry, so the labels and the glide begin at entry 0 whatever an earlier visit left
  // behind.
  StaticVariables::of(*this).selectedBus = 0;
  _mAudioScript = findAudioService(*this, &gameObject());
  if (_mAudioScript) _mAudioScript->playMusic(-1);
}

void VehicleSelection::update() {
  int& selected = StaticVariables::of(*this).selectedBus;
  setLeftRightButtons(selected, 0, static_cast<int>(List.size()) - 1);
  for (size_t i = 0; i < Names.size(); ++i) setActive(Names[i].get(), static_cast<int>(i) == selected);
  // With speed 1 at 60 frames a second this is about 0.017, which leaves roughly 36 % of the way
  // after one second.
  float factor = speed * engine().time().deltaTime;
  if (selected == 0) glideTo(kViewpoints[0], factor);
  if (selected == 1) glideTo(kViewpoints[1], factor);
}

void VehicleSelection::glideTo(const Viewpoint& view, float factor) {
  Transform& t = transform();
  Quat to = fromEuler(view.euler);
  if (factor >= 1) {  // the whole way in one frame: land exactly on the viewpoint
    t.setPosition(view.position);
    t.setRotation(to);
    return;
  }
  // The upper end is handled above, so the clamp matters only for a negative factor, which would
  // push the camera away from the viewpoint.
  factor = clamp01(factor);
  t.setPosition(lerp(t.position(), view.position, factor));
  // glm::slerp turns the shorter way round between the two rotations.
  t.setRotation(glm::slerp(t.rotation(), to, factor));
}

// The tests run in order and the last match wins, which decides the one-entry case. With entries 0
// to 2, number 1 shows both buttons, 0 hides Left and 2 hides Right.
void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
  if (number != min && number != max) {
    setActive(rightButton.get(), true);
    setActive(leftButton.get(), true);
  }
  if (number == min) {
    setActive(leftButton.get(), false);
    setActive(rightButton.get(), true);
  }
  if (number == max) {
    setActive(rightButton.get(), false);
    setActive(leftButton.get(), true);
  }
}

void VehicleSelection::setListEntryActive(const std::vector<Weak<GameObject>>& mlist, int n) {
  if (n >= 0 && static_cast<size_t>(n) < mlist.size()) setActive(mlist[static_cast<size_t>(n)].get(), true);
}

void VehicleSelection::Left() {
  click(_mAudioScript.get());
  setListEntryActive(List, --StaticVariables::of(*this).selectedBus);
}

void VehicleSelection::Right() {
  click(_mAudioScript.get());
  setListEntryActive(List, ++StaticVariables::of(*this).selectedBus);
}

void VehicleSelection::Select() {
  click(_mAudioScript.get());
  setActive(loading.get(), true);
  // The string is the name under which describe() registers Playnextscene().
  invoke("Playnextscene", kSelectDelay);
}

void VehicleSelection::Playnextscene() { engine().loadSceneAsync(scenes::Gameplay); }

void VehicleSelection::Back() {
  click(_mAudioScript.get());
  engine().loadScene(scenes::LevelSelection);
}

}  // namespace furrow::game
