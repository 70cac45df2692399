// The saw: it turns while the saw button is held. A tree (tagged "Trees", its rigid body kinematic
// until cut) held in the running saw for 5 s without a break is released to physics and falls; it
// counts once, on the shared counter, when it leaves the saw. The tenth passes the level.
//
// Every physics step with a tree in the running saw starts one more cut routine; an idle-saw step
// or any tree leaving the saw cancels all of them, so the 5 s start again.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "game/objectives/SceneLinks.h"

namespace furrow::game {

class Cutter : public Component {
 public:
  float speed = 1;            // turns per second
  Weak<GameObject> Fadingbg;  // filled when the scene starts

  static void describe(Type<Cutter>& t);

  void OnCutterDown();
  void OnCutterUp();
  void cutter();

  void start() override;
  void update() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  static constexpr float kCutSeconds = 5;
  static constexpr int kTreesToPass = 10;
  // Trees are reported each physics step, which a frame may not have: a bite holds this long.
  static constexpr float kBiteHold = 0.1f;

  Routine CutTree(Weak<Collider> tree);
  void LevelSuccess();
  void setSawSound(bool on);
  // The saw's note: it rises while a tree is in the running saw and falls back when it runs free.
  void sawNote();

  bool iscutterdown = false;
  float biting_ = 0;    // seconds left of the last report of a tree in the running saw
  float sawPitch_ = 1;  // the saw source's pitch, gliding
  SceneLinks links_{*this};
};

}  // namespace furrow::game
