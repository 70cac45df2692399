// The start-up scene, the main menu (ads, Play, the web pages) and the web-page settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/trace.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/WebLinks.h"

namespace furrow::test {
namespace {

using game::MainMenu;
using game::WebLinks;

// The two checks, at 1.95 s and 2.05 s, enclose the switch at 2 s.
TEST(StartUp, ShowsForTwoSecondsThenLoadsTheMainMenu) {
  MenuWorld w;
  w.enter("Startup");
  w.seconds(1.95f);
  EXPECT_EQ(w.sceneName(), "Startup");
  w.seconds(0.1f);
  EXPECT_EQ(w.sceneName(), "MainMenu");
}

TEST(MainMenu, StartsAdsBannerAndMusicWithTimeRunning) {
  MenuWorld w;
  // Time is stopped before the scene is entered, so a scale of 1 at the end proves that the menu
  // starts it again.
  w.engine().time().timeScale = 0;
  w.enter("MainMenu");
  w.fx.frames(1);
  std::vector<std::string> calls = w.adCalls();
  // The ad service's own start-up, then the menu's.
  EXPECT_EQ(calls, (std::vector<std::string>{"InitialAds", "ShowBanner", "InitialAds", "ShowBanner"}));
  EXPECT_EQ(w.plays("music"), 1);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1);
}

// The first request and click come at once, the second pair 3 s later together with the scene
// switch. The checks at 2.95 s and 3.05 s enclose that moment.
TEST(MainMenu, PlayMakesTwoInterstitialRequestsAndTwoClicksThreeSecondsApartThenLevelSelection) {
  MenuWorld w;
  w.enter("MainMenu");
  w.fx.frames(1);
  // Drops the ad calls of the menu's own start, so the lists below begin with the press of Play.
  w.engine().trace().clear();
  w.fx.component<MainMenu>("/Menu").PlayButton("ignored");
  EXPECT_EQ(w.adCalls(), std::vector<std::string>{"ShowInterstitial"});
  EXPECT_EQ(w.plays("click"), 1);
  EXPECT_TRUE(w.fx.object("/Loading").activeSelf());

  w.seconds(2.95f);
  EXPECT_EQ(w.adCalls().size(), 1u);
  EXPECT_EQ(w.sceneName(), "MainMenu");
  w.seconds(0.1f);
  std::vector<std::string> calls = w.adCalls();
  // Counts one kind of call instead of comparing the whole list, since the level selection has an
  // ad service of its own that may add calls.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitial"), 2);
  EXPECT_EQ(w.plays("click"), 2);
  std::vector<double> clickTimes;
  // The trace keeps the time of each sound; a source ends in # and the clip name.
  for (auto& e : w.engine().trace().eventsOf("sound"))
    if (e.value("op", "") == "play" && e.value("source", "").ends_with("#click"))
      clickTimes.push_back(e.value("t", 0.0));
  ASSERT_EQ(clickTimes.size(), 2u);
  // The tolerance is one and a half frames at 60 frames per second, as a delay can only end on a
  // frame.
  EXPECT_NEAR(clickTimes[1] - clickTimes[0], 3.0, 1.5 / 60);
  EXPECT_EQ(w.sceneName(), "LevelSelection");
}

// A data folder for one test, removed afterwards.
class DataDir {
 public:
  // Process id and test name make the folder unique among test processes running side by side.
  // Anything left under that name by an earlier run is removed first.
  DataDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("furrow-links-" + std::to_string(getpid()) + "-" + std::string(test->name()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~DataDir() {
    // With an error code remove_all reports a failure there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read straight away.
  void write(const std::string& file, const std::string& text) const { std::ofstream(path_ / file) << text; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Presses the four page buttons in a fixed order, privacy, social, store, more apps, and returns
// the addresses in that order. The tests compare the whole list, so a new button here changes both
// expectations.
std::vector<std::string> openAllPages(MenuWorld& w) {
  w.enter("MainMenu");
  w.fx.frames(1);
  auto& menu = w.fx.component<MainMenu>("/Menu");
  menu.Privacy();
  menu.facebook();
  menu.RateUsButton();
  menu.MoreApps();
  return w.urls();
}

TEST(MainMenu, WebPageButtonsClickAndOpenTheBuiltInAddressesWithoutASettingsFile) {
  DataDir data;
  MenuWorld w(data.str());
  std::vector<std::string> urls = openAllPages(w);
  const WebLinks defaults;
  // Without an address of its own, the more-apps page is the store address plus hl=en. It is
  // joined with & to the built-in address, and with ? in the next test, whose store address has no
  // query.
  EXPECT_EQ(urls,
            (std::vector<std::string>{defaults.privacy, defaults.social, defaults.store, defaults.store + "&hl=en"}));
  EXPECT_EQ(w.plays("click"), 4);
}

TEST(MainMenu, WebPagesComeFromLinksJsonInTheDataFolder) {
  DataDir data;
  // The file is written before the world is built, so it is there whenever the settings are read.
  data.write("links.json", R"({ "privacy": "https://a.example/p", "social": "https://a.example/s",
                                 "store": "https://a.example/store" })");
  MenuWorld w(data.str());
  EXPECT_EQ(openAllPages(w), (std::vector<std::string>{"https://a.example/p", "https://a.example/s",
                                                       "https://a.example/store", "https://a.example/store?hl=en"}));
}

// changed points to the one WebLinks field the text should alter, with value as its new content. A
// null pointer means every field keeps its built-in address.
struct LinksCase {
  const char* name;
  const char* text;
  const char* warning;  // part of the one warning expected, or empty
  std::string WebLinks::*changed;
  const char* value;
};
// Readable case names in test lists and failure messages.
void PrintTo(const LinksCase& c, std::ostream* os) { *os << c.name; }

class LinksFile : public ::testing::TestWithParam<LinksCase> {};

// Parses the text without an engine, then compares with a default WebLinks that has at most one
// field replaced. A bad part must not spoil the others: in UnknownKey the privacy address is taken
// although the key beside it is refused.
TEST_P(LinksFile, BadPartsAreReportedAndKeepTheirBuiltInAddress) {
  const LinksCase& c = GetParam();
  Log log;
  log.setEcho(false);
  WebLinks links = WebLinks::parse(c.text, "links.json", log);
  WebLinks expected;
  if (c.changed) expected.*c.changed = c.value;
  EXPECT_EQ(links.privacy, expected.privacy);
  EXPECT_EQ(links.social, expected.social);
  EXPECT_EQ(links.store, expected.store);
  // Compares the resulting page, not the moreApps field, so the fallback to the store address is
  // covered as well.
  EXPECT_EQ(links.moreAppsPage(), expected.moreAppsPage());
  int warnings = 0;
  for (auto& [level, line] : log.recent()) {
    warnings += level == LogLevel::Warning;
    // When a warning is expected, every logged line must contain its text and the file name, so an
    // unrelated message fails the case too.
    if (*c.warning) {
      EXPECT_NE(line.find(c.warning), std::string::npos) << line;
      EXPECT_NE(line.find("links.json"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(warnings, *c.warning ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , LinksFile,
    ::testing::Values(LinksCase{"MoreAppsOwnAddress", R"({"moreApps": "https://b.example/m"})", "", &WebLinks::moreApps,
                                "https://b.example/m"},
                      LinksCase{"NotJson", R"({"privacy": )", "not valid JSON", nullptr, ""},
                      LinksCase{"NotAnObject", R"(["https://b.example"])", "expected an object", nullptr, ""},
                      LinksCase{"UnknownKey", R"({"privacy": "https://b.example/p", "twitter": "https://x.example"})",
                                "unknown key 'twitter'", &WebLinks::privacy, "https://b.example/p"},
                      LinksCase{"NotAnAddress", R"({"social": "ftp://files.example/s"})",
                                "'social' must be a web address", nullptr, ""},
                      LinksCase{"NotAText", R"({"store": 42})", "'store' must be a web address", nullptr, ""}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace furrow::test
