// The sounds the game drives through the engine's audio sources: the engine note of a vehicle, the
// work sounds of implements, footsteps and the camel's grunt, animal calls, and the volume sliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "game/audio/VehicleSounds.h"
#include "game/audio/VolumeSlider.h"
#include "game/audio/WorldSounds.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/ObjectiveState.h"
#include "game/objectives/ObjectiveTesting.h"
#include "game/state/StaticVariablestwo.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::EngineSound;
using game::ObjectiveState;
using game::StaticVariablestwo;

// The clips played from sources of `object`, in order.
std::vector<std::string> playsOf(SceneFixture& fx, const std::string& object) {
  std::vector<std::string> out;
  for (auto& e : fx.engine().trace().eventsOf("sound")) {
    std::string source = e.value("source", "");
    if (e.value("op", "") == "play" && source.starts_with(object + "#"))
      out.push_back(source.substr(object.size() + 1));
  }
  return out;
}

// A tractor held at a chosen speed, with its engine loop, and a hitched drill with its rumble.
class VehicleSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.load(R"({ "objects": [ { "name": "Tractor", "components": [
        { "type": "AudioSource", "clip": "engine", "loop": true, "volume": 0.5 },
        { "type": "EngineSound", "idlePitch": 0.8, "fullPitch": 2, "idleVolume": 0.5, "fullVolume": 1 } ],
      "children": [
        { "name": "Drill", "components": [ { "type": "AudioSource", "clip": "rumble", "loop": true, "volume": 0 },
                                           { "type": "WorkSound", "fullSpeed": 6, "volume": 0.8 } ] },
        { "name": "Arm", "components": [ { "type": "AudioSource", "clip": "hydraulics", "loop": true, "volume": 0 },
                                         { "type": "WorkSound", "needsMotion": false, "needsHitch": false } ] },
        { "name": "Reel", "components": [ { "type": "AudioSource", "clip": "rumble", "loop": true, "volume": 0 },
                                          { "type": "WorkSound", "needsHitch": false, "needsWork": false } ] } ]
    } ] })");
    vehicle = &fx.object("/Tractor").addComponent<FixedSpeedVehicle>();
    vehicle->topSpeed = 30;
  }
  // Holds the speed, the throttle and the work flags long enough for the sounds to settle.
  void hold(float kmh, float throttle, bool work = false, bool hitched = false, bool driving = true) {
    vehicle->kmh = kmh;
    vehicle->acceptInput = driving;
    ObjectiveState::of(fx.engine()).ExitNow = work;
    StaticVariablestwo::of(fx.engine()).MakeAJoint = hitched;
    fx.engine().input().setVehicle(InputSource::Script, VehicleInput{throttle, 0, 0});
    fx.seconds(3);
  }
  AudioSource& engine() { return fx.component<AudioSource>("/Tractor"); }
  AudioSource& drill() { return fx.component<AudioSource>("/Tractor/Drill"); }
  AudioSource& arm() { return fx.component<AudioSource>("/Tractor/Arm"); }
  AudioSource& reel() { return fx.component<AudioSource>("/Tractor/Reel"); }

  SceneFixture fx;
  FixedSpeedVehicle* vehicle = nullptr;
};

TEST_F(VehicleSoundTest, TheEngineNoteFollowsSpeedThrottleAndLoad) {
  hold(0, 0);
  EXPECT_NEAR(engine().pitch, 0.8f, 0.01f) << "idle";
  EXPECT_NEAR(engine().volume, 0.25f, 0.01f) << "half the source's own volume";
  hold(0, 1);
  const float standingRevved = engine().pitch;
  EXPECT_GT(standingRevved, 1.1f) << "the pedal alone revs it up";
  hold(30, 1);
  EXPECT_NEAR(engine().pitch, 2.0f, 0.01f) << "flat out";
  EXPECT_NEAR(engine().volume, 0.5f, 0.01f) << "all of the source's own volume";
  hold(15, 1);
  const float cruising = engine().pitch, cruisingVolume = engine().volume;
  EXPECT_GT(cruising, standingRevved);
  EXPECT_LT(cruising, 2.0f);
  hold(15, 1, true, true);
  EXPECT_LT(engine().pitch, cruising) << "working a field loads the engine";
  EXPECT_GT(engine().volume, cruisingVolume);
  hold(0, 1, false, false, false);
  EXPECT_NEAR(engine().pitch, 0.8f, 0.01f) << "the player is on foot: the pedal is not this vehicle's";
}

TEST_F(VehicleSoundTest, TheEngineGlidesRatherThanJumps) {
  hold(0, 0);
  vehicle->kmh = 30;
  fx.engine().input().setVehicle(InputSource::Script, VehicleInput{1, 0, 0});
  float last = engine().pitch;
  for (int f = 0; f < 30; ++f) {
    fx.frames(1);
    EXPECT_GT(engine().pitch, last);
    EXPECT_LT(engine().pitch - last, 0.1f) << "frame " << f;
    last = engine().pitch;
  }
}

TEST_F(VehicleSoundTest, WorkSoundsPlayOnlyWhileTheWorkIsOn) {
  struct Case {
    float kmh;
    bool work, hitched;
    float drill, arm, reel;  // volumes once settled
  } cases[] = {
      {8, false, true, 0, 0, 1},       // driving with the drill up; the reel picks up as it goes
      {8, true, false, 0, 1, 1},       // the work flag without a hitch: only the vehicle's own tools
      {0, true, true, 0, 1, 0},        // working, standing: drill and reel quiet, hydraulics not
      {3, true, true, 0.4f, 1, 0.5f},  // half the full-volume speed
      {12, true, true, 0.8f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h, work " << c.work << ", hitched " << c.hitched);
    hold(c.kmh, 0, c.work, c.hitched);
    EXPECT_NEAR(drill().volume, c.drill, 0.01f);
    EXPECT_NEAR(arm().volume, c.arm, 0.01f);
    EXPECT_NEAR(reel().volume, c.reel, 0.01f);
    EXPECT_TRUE(drill().isPlaying()) << "the loop runs on, silent, so it comes in without a restart";
  }
  EXPECT_GT(drill().pitch, 1.0f) << "faster, higher";
}

// Two walkers across a road (8 m wide, from z = 0 to 10): the farmer steps every 0.75 m, on grass
// before and after the road and on the road while on it; the camel steps every 1.6 m and grunts
// each time it lies down.
constexpr const char* kWalkers = R"({ "objects": [
  { "name": "Road", "position": [0, 0, 5], "scale": [8, 1, 10] },
  { "name": "Farmer", "position": [0, 0, -10], "components": [ { "type": "StepSound", "stride": 0.75 } ] },
  { "name": "Camel", "position": [3, 0, -10], "components": [
    { "type": "StepSound", "grassClip": "camel_step", "roadClip": "camel_step", "restClip": "camel_grunt",
      "stride": 1.6 } ] }
] })";

TEST(WorldSounds, FootstepsFollowTheDistanceWalkedAndTheGround) {
  SceneFixture fx;
  fx.load(kWalkers);
  fx.frames(1);
  GameObject& farmer = fx.object("/Farmer");
  GameObject& camel = fx.object("/Camel");
  std::vector<std::string> grounds;  // what is under the farmer at each of its steps
  size_t heard = 0;
  for (int f = 1; f <= 600; ++f) {  // 10 s at 2 m/s: 20 m, from z = -10 to 10
    float z = -10 + 20.0f * static_cast<float>(f) / 600;
    farmer.transform().setPosition(Vec3(0, 0, z));
    camel.transform().setPosition(Vec3(3, 0, z));
    fx.frames(1);
    auto plays = playsOf(fx, "/Farmer");
    if (plays.size() > heard) {
      heard = plays.size();
      grounds.emplace_back(z >= 0 && z <= 10 ? "step_road" : "step_grass");
    }
  }
  EXPECT_EQ(playsOf(fx, "/Farmer"), grounds);
  EXPECT_EQ(grounds.size(), 26u) << "20 m in steps of 0.75 m";
  EXPECT_EQ(playsOf(fx, "/Camel").size(), 12u) << "20 m in steps of 1.6 m";

  camel.transform().setPosition(Vec3(3, 0, 200));  // carried off: no steps for the jump
  fx.frames(2);
  EXPECT_EQ(playsOf(fx, "/Camel").size(), 12u);

  for (int rest = 0; rest < 2; ++rest) {
    game::ObjectiveState::of(fx.engine()).isSitting = true;
    fx.frames(5);
    game::ObjectiveState::of(fx.engine()).isSitting = false;
    fx.frames(5);
  }
  auto camelPlays = playsOf(fx, "/Camel");
  EXPECT_EQ(std::count(camelPlays.begin(), camelPlays.end(), "camel_grunt"), 2) << "once each time it lies down";
  auto farmerPlays = playsOf(fx, "/Farmer");
  EXPECT_EQ(std::count(farmerPlays.begin(), farmerPlays.end(), "camel_grunt"), 0) << "a farmer has no rest clip";
}

TEST(WorldSounds, AnimalsCallAtGapsInTheirRange) {
  SceneFixture fx;
  fx.load(R"({ "objects": [ { "name": "Dog", "components": [
      { "type": "AudioSource", "clip": "dog_bark", "playOnAwake": false, "spatial": true },
      { "type": "CallSound", "minGap": 6, "maxGap": 15 } ] } ] })");
  fx.seconds(120);
  std::vector<double> times;
  for (auto& e : fx.engine().trace().eventsOf("sound"))
    if (e.value("op", "") == "play") times.push_back(e.value("t", 0.0));
  ASSERT_GE(times.size(), 8u);
  EXPECT_LT(times.front(), 6.1);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 6 - 0.02);
    EXPECT_LE(times[i] - times[i - 1], 15 + 0.02);
  }
}

// A stride or gaps of nothing (or nonsense) would play a sound every frame: they are reported and
// taken up to the shortest sensible values.
TEST(WorldSounds, NonsenseStridesAndGapsAreReportedAndMadeSensible) {
  SceneFixture fx;
  fx.load(R"({ "objects": [
    { "name": "Walker", "components": [ { "type": "StepSound", "stride": 0 } ] },
    { "name": "Dog", "components": [ { "type": "AudioSource", "clip": "dog_bark", "playOnAwake": false },
                                     { "type": "CallSound", "minGap": -1, "maxGap": -5 } ] } ] })");
  for (int f = 0; f < 60; ++f) {  // 1 s walking at 1 m/s
    fx.object("/Walker").transform().setPosition(Vec3(0, 0, static_cast<float>(f) / 60));
    fx.frames(1);
  }
  EXPECT_EQ(fx.linesWith("StepSound: '/Walker' has a stride of 0"), 1);
  EXPECT_EQ(fx.linesWith("CallSound: '/Dog' has gaps of -1"), 1);
  EXPECT_LE(playsOf(fx, "/Walker").size(), 10u) << "a step each 0.1 m at most";
  EXPECT_LE(playsOf(fx, "/Dog").size(), 3u) << "a call each 0.5 s at most";
}

// The settings panel's two sliders, 400 canvas units wide around the screen's centre.
constexpr const char* kSliders = R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Music", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, 40], "sizeDelta": [400, 34] },
      { "type": "Image" }, { "type": "Button" },
      { "type": "VolumeSlider", "music": true, "fill": "/Canvas/Music/Fill" } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" },
        { "type": "Image", "raycastTarget": false, "fillMethod": "horizontal" } ] } ] },
    { "name": "Effects", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, -40], "sizeDelta": [400, 34] },
      { "type": "Image" }, { "type": "Button" }, { "type": "VolumeSlider", "music": false } ] }
  ] } ] })";

TEST(VolumeSliders, DraggingSetsTheVolumeAtOnceAndTheFillShowsIt) {
  SceneFixture fx;
  fx.engine().ui().setScreen(Vec2(1280, 720));
  fx.load(kSliders);
  AudioSystem& audio = fx.engine().audio();
  audio.setVolumes(1, 1);
  fx.frames(1);
  auto& fill = fx.component<Image>("/Canvas/Music/Fill");
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
  Input& in = fx.engine().input();
  const float left = 640 - 200, y = 360 + 40;
  in.pushPointer({PointerEvent::Kind::Down, 0, Vec2(left + 100, y)});
  fx.frames(1);
  EXPECT_NEAR(audio.musicVolume(), 0.25f, 1e-3f);
  EXPECT_NEAR(fill.fillAmount(), 0.25f, 1e-3f);
  in.pushPointer({PointerEvent::Kind::Move, 0, Vec2(left + 900, y - 200)});  // off the track: held on
  fx.frames(1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1);
  in.pushPointer({PointerEvent::Kind::Move, 0, Vec2(left - 50, y)});
  fx.frames(1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0);
  in.pushPointer({PointerEvent::Kind::Up, 0, Vec2(left - 50, y)});
  fx.frames(1);
  in.pushPointer({PointerEvent::Kind::Move, 0, Vec2(left + 300, y)});
  fx.frames(1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0) << "let go: the pointer no longer moves it";
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 1) << "the other slider's volume is its own";

  in.pushPointer({PointerEvent::Kind::Down, 1, Vec2(left + 300, 360 - 40)});
  fx.frames(1);
  EXPECT_NEAR(audio.effectsVolume(), 0.75f, 1e-3f);
  audio.setVolumes(0.4f, 0.75f);  // as the settings file would at start
  fx.frames(1);
  EXPECT_NEAR(fill.fillAmount(), 0.4f, 1e-3f);
}

}  // namespace
}  // namespace furrow::test
