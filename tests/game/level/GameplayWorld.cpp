/*
 * Builds a small set of scenes for level tests, writes them to a temporary folder named after the
 * process and the running test, and deletes the folder at the end. The gameplay scene is put
 * together as JSON in which components refer to objects by path, so the paths and the generated
 * object names have to agree. The constructor registers clips, sprites and scenes before enter
 * picks a level and loads the gameplay scene. What happened is then read back from the engine's
 * trace events.
 */
#include "game/level/GameplayWorld.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/ads.h"
#include "engine/assets.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "game/Game.h"

namespace furrow::test {

namespace {

using Json = nlohmann::json;

// The names and nesting here are the targets of the "/HUD/..." paths in kMainScript, so renaming
// an object means changing both.
constexpr const char* kHud = R"({
  "name": "HUD",
  "children": [
    { "name": "Objective", "active": false, "children": [
      { "name": "ObjText", "components": [ { "type": "Text", "text": "as the scene has it" } ] } ] },
    { "name": "Gameplaybuttons" },
    { "name": "CameraButton", "components": [ { "type": "Image" }, { "type": "Button" } ] },
    { "name": "PauseScreen", "active": false },
    { "name": "SettingsScreen", "active": false },
    { "name": "Sound", "components": [ { "type": "Image", "sprite": "test-soundoff" }, { "type": "Button" } ] },
    { "name": "SteeringGlow", "components": [ { "type": "Image" } ] },
    { "name": "ArrowGlow", "components": [ { "type": "Image" } ] },
    { "name": "WatchAdd", "components": [ { "type": "Image" }, { "type": "Button", "interactable": false } ] },
    { "name": "WatchAdDialogue", "active": false },
    { "name": "FadingBg", "tag": "FadingBg", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] }
  ]
})";

// The lists of vehicles, objectives and start positions are missing here because gameplayScene
// adds them. The soundoff and soundon values are sprite names that the constructor registers.
constexpr const char* kMainScript = R"({
  "type": "MainScript",
  "PauseScreen": "/HUD/PauseScreen", "Objective": "/HUD/Objective", "settingsScreen": "/HUD/SettingsScreen",
  "camerabutton": "/HUD/CameraButton", "Gameplaybuttons": "/HUD/Gameplaybuttons",
  "ObjText": "/HUD/Objective/ObjText", "Sound": "/HUD/Sound",
  "soundoff": "test-soundoff", "soundon": "test-soundon",
  "watchadd": "/HUD/WatchAdd", "watchaddialogue": "/HUD/WatchAdDialogue"
})";

// Calls make with the numbers first to first + count - 1, in that order.
Json group(const std::string& name, int count, int first, const std::function<Json(int)>& make) {
  Json g = {{"name", name}, {"children", Json::array()}};
  for (int i = 0; i < count; ++i) g["children"].push_back(make(first + i));
  return g;
}

// Must be given the same count and first number as the matching group. For "Objectives",
// "Objective", 10 and 1 it gives /Objectives/Objective1 to /Objectives/Objective10.
Json paths(const std::string& parent, const std::string& prefix, int count, int first) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back("/" + parent + "/" + prefix + std::to_string(first + i));
  return list;
}

// The extra objects must be the text of a JSON array; they are appended after the standard ones.
std::string gameplayScene(const std::string& extraObjects) {
  Json main = Json::parse(kMainScript);
  // Vehicles count from 0 to 18, while objectives and starts count from 1 to 10.
  main["Vehicles"] = paths("Vehicles", "Vehicle", 19, 0);
  main["Objectives"] = paths("Objectives", "Objective", 10, 1);
  main["Positions"] = paths("Starts", "Start", 10, 1);
  Json objects = Json::array();
  objects.push_back({{"name", "Main Camera"}, {"components", {{{"type", "AudioScript"}}, main}}});
  objects.push_back({{"name", "Ads"}, {"components", {{{"type", "AdManager"}}}}});
  objects.push_back(Json::parse(kHud));
  // All vehicles share the Player tag but start inactive, so none of them is an active player
  // until one is switched on.
  objects.push_back(group("Vehicles", 19, 0, [](int i) {
    return Json{{"name", "Vehicle" + std::to_string(i)}, {"tag", "Player"}, {"active", false}};
  }));
  objects.push_back(group("Objectives", 10, 1, [](int i) {
    return Json{{"name", "Objective" + std::to_string(i)}, {"active", i == 3 || i == 7}};
  }));
  // Each start has its own pose, so a position tells which one was used: Start3 is at (3, 0.5, 6)
  // with yaw 30.
  objects.push_back(group("Starts", 10, 1, [](int i) {
    return Json{{"name", "Start" + std::to_string(i)}, {"position", {i, 0.5, 2 * i}}, {"rotation", {0, 10 * i, 0}}};
  }));
  for (auto& o : Json::parse(extraObjects)) objects.push_back(o);
  return Json{{"objects", objects}}.dump(2);
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
}

}  // namespace

// Has to run inside a test, because current_test_info returns null outside one.
GameplayWorld::GameplayWorld(const std::string& extraObjects) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "furrow-level-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name();
  // Names of parameterized tests contain slashes, which would otherwise split the folder name into
  // several levels.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  dir_ = std::filesystem::temp_directory_path() / name;
  // Clears what an earlier run with the same process number and test name may have left.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  const std::string empty = R"({ "objects": [] })";
  write(dir_ / "mainmenu.json", empty);
  write(dir_ / "levelselection.json", empty);
  write(dir_ / "gameover.json", empty);
  // One second of silence for each clip of the audio service, so that the music keeps looping.
  AudioClip second;
  second.samples.assign(static_cast<size_t>(second.sampleRate), 0.0f);
  for (const char* clip : {"music", "click", "horn", "fail", "complete"}) engine().assets().addClip(clip, second);
  engine().assets().addSprite("test-soundoff", Sprite{});
  engine().assets().addSprite("test-soundon", Sprite{});
  write(dir_ / "gameplay.json", gameplayScene(extraObjects));
  BuildList& build = engine().buildList();
  build.setDir(dir_.string());
  build.add({"mainmenu.json", {"MainMenu"}});
  build.add({"levelselection.json", {"LevelSelection"}});
  // Both spellings lead to the same scene file.
  build.add({"gameplay.json", {"Gameplay", "GamePlay"}});
  build.add({"gameover.json", {"GameOver"}});
}

GameplayWorld::~GameplayWorld() {
  std::error_code ec;
  // The overload with an error code does not throw, which matters in a destructor.
  std::filesystem::remove_all(dir_, ec);
}

// The level is chosen before loading, so the scene's components find it already set when they
// start. A failed assertion returns from this function only, and the caller carries on.
void GameplayWorld::enter(int level) {
  game::chooseLevel(engine(), level);
  ASSERT_TRUE(engine().loadSceneNow("Gameplay")) << "the gameplay fixture did not load; see the log";
}

void GameplayWorld::play(int level) {
  enter(level);
  fx.frames(1);
}

std::vector<std::string> GameplayWorld::adCalls() {
  std::vector<std::string> out;
  // An event without the key adds an empty string, so the result keeps one entry per event.
  for (auto& e : engine().trace().eventsOf("ad")) out.push_back(e.value("call", ""));
  return out;
}

std::vector<std::string> GameplayWorld::adnetOps() {
  std::vector<std::string> out;
  for (auto& e : engine().trace().eventsOf("adnet")) out.push_back(e.value("network", "") + "." + e.value("op", ""));
  return out;
}

// Counts only clips started from the Main Camera, whose sources are named by object path, "#" and
// clip.
int GameplayWorld::plays(const std::string& clip) {
  int n = 0;
  for (auto& e : engine().trace().eventsOf("sound"))
    if (e.value("op", "") == "play" && e.value("source", "") == "/Main Camera#" + clip) ++n;
  return n;
}

}  // namespace furrow::test
