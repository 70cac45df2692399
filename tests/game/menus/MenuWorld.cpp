/*
 * Provides the small world the menu tests run in: it writes seven scene files as JSON into a
 * temporary folder, registers them under their scene names and deletes the folder at the end. A
 * test sets up the store, calls enter() and lets frames pass. It then asks what the scripts did
 * through the counters and lists here, which search the engine's trace and log. Trace results
 * cover everything since the trace was last cleared, so a test clears it before the step it wants
 * to look at alone.
 */
#include "game/menus/MenuWorld.h"

#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ads.h"
#include "engine/trace.h"
#include "engine/ui.h"

namespace furrow::test {

namespace {

using Json = nlohmann::json;

// Builds one scene object; components must be a JSON array, even for a single component.
Json object(const std::string& name, Json components = Json::array(), bool active = true) {
  return Json{{"name", name}, {"active", active}, {"components", std::move(components)}};
}

// The three braces are, from the outside, the component array, one component object and its
// key-value pair. With one pair fewer the JSON library would make a plain object instead of an
// array.
const Json kCamera = object("Main Camera", {{{"type", "AudioScript"}}});
const Json kAds = object("Ads", {{{"type", "AdManager"}}});

// Values that begin with a slash are paths to other objects of the scene. Both panels, the loading
// image and the stars start inactive and Next starts active, so a test can tell that the script
// changed them.
Json gameOverScene() {
  Json objects =
      Json::array({kCamera, kAds,
                   object("Results", {{{"type", "GameOverScript"},
                                       {"Timesup", "/Failed"},
                                       {"LevelSuccess", "/Passed"},
                                       {"nextBtn", "/Next"},
                                       {"starone", "/Star1"},
                                       {"startwo", "/Star2"},
                                       {"starthree", "/Star3"},
                                       {"loading", "/Loading"},
                                       {"Earning", "/Earnings"}}}),
                   object("Failed", Json::array(), false), object("Passed", Json::array(), false), object("Next"),
                   object("Loading", Json::array(), false), object("Earnings", {{{"type", "Text"}, {"text", ""}}})});
  for (const char* n : {"Star1", "Star2", "Star3"}) {
    Json s = object(n, Json::array(), false);
    // A star starts small in x and y, so reaching 0.4 or 0.6 shows that it has grown.
    s["scale"] = {0.1, 0.1, 1};
    objects.push_back(s);
  }
  return Json{{"objects", objects}};
}

// The path list is filled in the same order as the buttons, so Levels[0] is level 1 and Levels[9]
// is level 10.
Json levelSelectionScene() {
  Json levels = object("Levels");
  Json buttons = Json::array(), paths = Json::array();
  for (int l = 1; l <= 10; ++l) {
    std::string name = "Level" + std::to_string(l);
    // The button is left enabled, the animation disabled and the lock visible: a level the script
    // does not touch looks locked but unanimated.
    Json b = object(name, {{{"type", "Button"}}, {{"type", "Animation"}, {"enabled", false}}});
    // The lock must remain the first child, since the tests read it as child 0.
    b["children"] = Json::array({object("Lock")});
    buttons.push_back(b);
    paths.push_back("/Levels/" + name);
  }
  levels["children"] = buttons;
  return Json{{"objects", Json::array({kCamera, kAds, levels,
                                       object("Selection", {{{"type", "LevelSelection"},
                                                             {"Levels", paths},
                                                             {"PreviousSeneName", "MainMenu"},
                                                             {"LoadingImg", "/Loading"}}}),
                                       object("Loading", Json::array(), false)})}};
}

Json mainMenuScene() {
  return Json{
      {"objects", Json::array({kCamera, kAds, object("Menu", {{{"type", "MainMenu"}, {"LoadingImg", "/Loading"}}}),
                               object("Loading", Json::array(), false)})}};
}

// The camera carries the selection script itself and starts at a height of 10. The first bus is
// visible and the second hidden, matching a selection that begins at the start of the list.
Json vehicleSelectionScene() {
  Json camera = object("Camera", {{{"type", "AudioScript"}},
                                  {{"type", "VehicleSelection"},
                                   {"leftButton", "/Left"},
                                   {"rightButton", "/Right"},
                                   {"List", {"/Bus0", "/Bus1"}},
                                   {"loading", "/Loading"},
                                   {"speed", 1}}});
  camera["position"] = {0, 10, 0};
  return Json{
      {"objects", Json::array({camera, object("Left"), object("Right"), object("Bus0"),
                               object("Bus1", Json::array(), false), object("Loading", Json::array(), false)})}};
}

Json startupScene() { return Json{{"objects", Json::array({object("Startup", {{{"type", "LoadingScene"}}})})}}; }

// The bar starts empty, so any fill seen later comes from the loader script.
Json loadingBarScene() {
  return Json{{"objects", Json::array({object("Bar", {{{"type", "Image"}, {"fillAmount", 0}}}),
                                       object("Loader", {{{"type", "FillingBaar"}, {"LoadingBar", "/Bar"}}})})}};
}

// Enough top-level objects that a background load takes several frames.
Json gameplayScene() {
  Json objects = Json::array();
  for (int i = 0; i < 30; ++i) objects.push_back(object("Filler" + std::to_string(i)));
  return Json{{"objects", objects}};
}

}  // namespace

// Must run inside a test, because the folder is named after the current one and there is none to
// ask outside. Two worlds alive in one test would share the folder, and the second would delete
// the files of the first; tests that need several build them one after another.
MenuWorld::MenuWorld(std::string dataDir, int fps) : fx(std::move(dataDir), fps), fps_(fps) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "furrow-menus-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name();
  // Names of parameterized tests contain slashes, which would turn into subfolders, so everything
  // but letters, digits and hyphens becomes an underscore. The cast is needed because isalnum is
  // undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  dir_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  const std::pair<const char*, Json> scenes[] = {
      {"startup", startupScene()},           {"mainmenu", mainMenuScene()}, {"levelselection", levelSelectionScene()},
      {"vehicles", vehicleSelectionScene()}, {"gameplay", gameplayScene()}, {"gameover", gameOverScene()},
      {"loadingbar", loadingBarScene()},
  };
  for (auto& [file, scene] : scenes) write(std::string(file) + ".json", scene.dump(1));
  BuildList& build = engine().buildList();
  build.setDir(dir_.string());
  build.add({"startup.json", {"Startup"}});
  build.add({"mainmenu.json", {"MainMenu"}});
  build.add({"levelselection.json", {"LevelSelection"}});
  build.add({"vehicles.json", {"VehicleSelection"}});
  // Both spellings lead to the same file, so a script may ask for either.
  build.add({"gameplay.json", {"Gameplay", "GamePlay"}});
  build.add({"gameover.json", {"GameOver"}});
  build.add({"loadingbar.json", {"LoadingBar"}});
}

MenuWorld::~MenuWorld() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void MenuWorld::write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }

// ASSERT_TRUE returns from this function only. After a failed load the test is marked as failed
// but carries on in the old scene.
void MenuWorld::enter(const std::string& scene) {
  ASSERT_TRUE(engine().loadSceneNow(scene)) << "scene " << scene << " did not load; see the log";
}

// Adding 0.5 rounds to the nearest frame for times of zero or more. Plain truncation could lose a
// frame when a product such as 0.95 * 60 lands just below 57.
int MenuWorld::framesFor(float s) const { return static_cast<int>(s * static_cast<float>(fps_) + 0.5f); }

std::vector<std::string> MenuWorld::adCalls() {
  std::vector<std::string> out;
  for (auto& e : engine().trace().eventsOf("ad")) out.push_back(e.value("call", ""));
  return out;
}

// Counts the play events whose source ends in # and the clip name. Including the # keeps a longer
// name with the same ending from matching.
int MenuWorld::plays(const std::string& clip) {
  int n = 0;
  for (auto& e : engine().trace().eventsOf("sound")) {
    std::string source = e.value("source", "");
    // The length test must come first: for a source shorter than the suffix the unsigned
    // subtraction would wrap around and compare() would throw. For "x#horn" and "horn" it starts
    // at 6 - 4 - 1 = 1, the #.
    n += e.value("op", "") == "play" && source.size() >= clip.size() + 1 &&
         source.compare(source.size() - clip.size() - 1, std::string::npos, "#" + clip) == 0;
  }
  return n;
}

std::vector<std::string> MenuWorld::urls() {
  std::vector<std::string> out;
  for (auto& e : engine().trace().eventsOf("url")) out.push_back(e.value("url", ""));
  return out;
}

// Counts log lines of level Error that contain the text; a line counts once however often the text
// occurs in it.
int MenuWorld::errorsWith(const std::string& part) {
  int n = 0;
  for (auto& [level, line] : engine().log().recent())
    n += level == LogLevel::Error && line.find(part) != std::string::npos;
  return n;
}

// Levels count from 1 here, like the object names in the scene file.
GameObject& MenuWorld::levelButton(int level) { return fx.object("/Levels/Level" + std::to_string(level)); }

}  // namespace furrow::test
