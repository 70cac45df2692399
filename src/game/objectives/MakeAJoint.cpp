#include "game/objectives/MakeAJoint.h"

#include <span>
#include <string_view>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "game/camera/CameraState.h"
#include "game/camera/SmoothFollow.h"
#include "game/objectives/Levels.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::game {

namespace {
// Each implement's own levels, exactly: a list padded to a fixed size would name a level 0.
constexpr int kCultivatorLevels[] = {2};
constexpr int kSprayerLevels[] = {3, 5};
constexpr int kRedCultivatorLevels[] = {6};
constexpr int kSeedDrillLevels[] = {4};
struct Implement {
  std::string_view name;
  std::span<const int> levels;
  size_t shownChild;  // the attached copy under the vehicle
};
constexpr Implement kImplements[] = {
    {"CultivatorSimple", kCultivatorLevels, 7},
    {"Sprayer", kSprayerLevels, 8},
    {"RedOrangeCultivator", kRedCultivatorLevels, 9},
    {"SeedDrill", kSeedDrillLevels, 6},
};
constexpr std::string_view kTrolley = "DummyTrolley";
constexpr size_t kTrolleyChildren[] = {15, 19};
constexpr float kTrolleyCameraDistance = 20;
constexpr float kTrolleyCameraHeight = 6;
}  // namespace

void MakeAJoint::describe(Type<MakeAJoint>&) {}

void MakeAJoint::onTriggerEnter(Collider& other) {
  GameObject& vehicle = other.gameObject();
  if (!vehicle.compareTag("Player")) return;
  log().info("player");

  GameObject* implement = gameObject().parent();
  if (!implement) {
    links_.report("the hitch trigger has no parent implement");
    return;
  }
  for (const Implement& i : kImplements)
    if (implement->name() == i.name && levelIn(*this, i.levels)) {
      hitchImplement(vehicle, *implement, i.shownChild);
      return;
    }
  if (implement->name() == kTrolley) hitchTrolley(*implement);
}

void MakeAJoint::hitchImplement(GameObject& vehicle, GameObject& implement, size_t shownChild) {
  hideArrow();
  SceneLinks::setActive(links_.child(&vehicle, shownChild), true);
  implement.setActive(false);  // hides this trigger with it: each implement hitches once
  StaticVariablestwo::of(*this).MakeAJoint = true;
}

void MakeAJoint::hitchTrolley(GameObject& trolley) {
  trolley.setActive(false);
  CameraState::of(*this).LevelEnd = true;
  // The far view; the camera's own mode step keeps these values from its next late update on.
  if (auto* follow = links_.component<SmoothFollow>(links_.named("Main Camera"), "SmoothFollow")) {
    follow->distance = kTrolleyCameraDistance;
    follow->height = kTrolleyCameraHeight;
  }
  GameObject* player = links_.tagged("Player");
  SceneLinks::setActive(links_.child(player, kTrolleyChildren[0]), true);
  hideArrow();
  SceneLinks::setActive(links_.child(player, kTrolleyChildren[1]), true);
}

void MakeAJoint::hideArrow() {
  if (GameObject* arrow = scene().find("Arrow")) arrow->setActive(false);
}

}  // namespace furrow::game
