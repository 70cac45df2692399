#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "support/SceneFixture.h"

namespace furrow::content::assets {
namespace {

struct Named {
  AssetKind kind;
  std::vector<const char*> names;
};

// Every name the scenes may use, by kind.
const Named kCatalogue[] = {
    {AssetKind::Mesh,
     {"tractor",
      "tractor_wheel_front",
      "tractor_wheel_rear",
      "cultivator_simple",
      "cultivator_red",
      "sprayer",
      "spray",
      "seed_drill",
      "seed_drill_wheel",
      "trolley",
      "harvester",
      "harvester_reel",
      "harvester_wheel",
      "excavator",
      "excavator_arm",
      "excavator_track",
      "traffic_car",
      "traffic_car_body",
      "car_wheel",
      "tractor_glass",
      "harvester_glass",
      "excavator_glass",
      "camel",
      "camel_body",
      "camel_head",
      "camel_leg",
      "character",
      "character_torso",
      "character_head",
      "character_arm",
      "character_leg",
      "character_seated",
      "child",
      "tree",
      "tree_stump",
      "crop",
      "field",
      "grass",
      "road",
      "fence",
      "well",
      "well_wheel",
      "water_tank",
      "oil_tank",
      "grass_bed",
      "wood_pile",
      "bags",
      "house",
      "windmill_blades",
      "windmill_tower",
      "arrow",
      "saw",
      "rope",
      "destination_marker",
      "box",
      "land_farm",
      "land_small",
      "barn",
      "shed",
      "silo",
      "hedge",
      "track",
      "pad",
      "patch_stubble",
      "patch_ploughed",
      "patch_green",
      "patch_wheat",
      "crop_green",
      "crop_wheat"}},
    {AssetKind::Material, {"default", "soil", "grass", "road", "farmland", "mark", "glass", "water", "overlay"}},
    {AssetKind::Sprite,
     {"button",
      "button_round",
      "panel",
      "icon_pause",
      "icon_horn",
      "icon_camera",
      "icon_sound_on",
      "icon_sound_off",
      "icon_steering_wheel",
      "icon_arrows",
      "steering_wheel",
      "pedal_gas",
      "pedal_brake",
      "arrow_left",
      "arrow_right",
      "joystick_base",
      "joystick_knob",
      "star",
      "star_empty",
      "lock",
      "needle",
      "gauge",
      "bar_frame",
      "bar_fill",
      "hand",
      "dig",
      "shower",
      "saw_button",
      "jump",
      "punch",
      "white",
      "fade",
      "logo"}},
    {AssetKind::Clip, {"music", "click", "horn", "fail", "complete", "saw", "engine"}},
    {AssetKind::Animation, {"Walk", "Idle", "Rest Lying", "1h_attack2", "jump", "idle2", "H2H_punch"}},
};

// The engine made by the test fixture holds every asset, and the catalogue in docs/assets.md names
// each one, so the scene author's list and the store cannot drift apart.
TEST(AssetCatalogue, EveryNameIsMadeAndDocumented) {
  test::SceneFixture fx;
  std::ifstream in(std::string(FURROW_SCENES_DIR) + "/../docs/assets.md");
  ASSERT_TRUE(in) << "docs/assets.md not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  for (const Named& group : kCatalogue)
    for (const char* name : group.names) {
      EXPECT_TRUE(fx.engine().assets().has(group.kind, name)) << assetKindName(group.kind) << " " << name;
      EXPECT_NE(doc.find("`" + std::string(name) + "`"), std::string::npos) << name << " is not in docs/assets.md";
    }
}

}  // namespace
}  // namespace furrow::content::assets
