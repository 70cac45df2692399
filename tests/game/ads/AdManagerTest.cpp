// The ad orchestration over the offline networks: start-up in test and production mode, the shared
// instance, each operation's network calls, the settings file and the full-screen placeholder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ads.h"
#include "engine/trace.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdState.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::AdManager;
using game::AdState;

// Runs AdManager in small scenes over the offline networks and checks two things: the state those
// networks keep (unit ids, mode flags, the banner) and the order of calls left in the engine's
// trace, which ops() flattens into a list of names. Loading a scene creates the manager and the
// first frame runs its start-up, so tests load, step one frame and then look. Tests of a single
// operation clear the trace in between, leaving only that operation's calls. The settings parser
// and the windowed placeholder are tested without a manager.
constexpr const char* kProductionIds = R"({
  "bannerId": "prod-banner-7", "interstitialId": "prod-inter-7", "rewardedVideoId": "prod-reward-7",
  "videoGameId": "prod-game-7"
})";

// The object sits at the scene's root, so the tests look its manager up as "/Ads".
constexpr const char* kOneManager =
    R"({ "objects": [ { "name": "Ads", "components": [ { "type": "AdManager" } ] } ] })";

// A data folder holding ads.json (or nothing), removed afterwards.
class DataDir {
 public:
  // Must be built inside a running test, because the folder is named after the current one. The
  // process id keeps test processes running side by side apart, but two of these in one test would
  // share a folder, and the second would wipe the first's file.
  explicit DataDir(const std::string& adsJson) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "furrow-ads-" + std::to_string(getpid()) + "-" + test->name();
    // A parameterised test's name contains a slash, which would otherwise turn one folder into two
    // nested ones: "Reads/Empty" becomes "Reads_Empty".
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // Clears what an earlier run with the same process id may have left, so a stale ads.json can't
    // be read.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // The temporary stream closes at the end of this statement, so the text is on disk before an
    // engine is given the folder.
    if (!adsJson.empty()) std::ofstream(path_ / "ads.json") << adsJson;
  }
  ~DataDir() {
    // With an error code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The cast is to a reference, so an engine holding some other network throws std::bad_cast here
// instead of giving a null pointer to the caller.
OfflineBannerInterstitialNetwork& units(SceneFixture& fx) {
  return dynamic_cast<OfflineBannerInterstitialNetwork&>(fx.engine().ads()->bannerInterstitial());
}
OfflineVideoNetwork& video(SceneFixture& fx) { return dynamic_cast<OfflineVideoNetwork&>(fx.engine().ads()->video()); }

// Manager calls come out as a bare name and network calls as "network.op", in the order they were
// traced: an "adnet" event with network "video" and op "show" becomes "video.show". Other events
// are skipped.
std::vector<std::string> ops(SceneFixture& fx) {
  std::vector<std::string> out;
  for (auto& e : fx.engine().trace().events()) {
    if (e.value("ev", "") == "ad") out.push_back(e.value("call", ""));
    if (e.value("ev", "") == "adnet") out.push_back(e.value("network", "") + "." + e.value("op", ""));
  }
  return out;
}

// Joins each traced event, as JSON, and each log line the log returns into one text, so that a
// single substring search shows whether an identifier leaked into either.
std::string everything(SceneFixture& fx) {
  std::string all;
  for (auto& e : fx.engine().trace().events()) all += e.dump() + "\n";
  for (auto& [level, line] : fx.engine().log().recent()) all += line + "\n";
  return all;
}

TEST(AdStartUp, TestModeUsesThePublishedTestUnitsAndNeverTheProductionOnes) {
  // Declared before the fixture and so destroyed after it: the folder outlives the engine that was
  // given its path. The production ids are in the file on purpose, since their absence later
  // proves nothing unless they could have been used.
  DataDir data(R"({ "testMode": true, "bannerId": "prod-banner-7", "interstitialId": "prod-inter-7",
                   "rewardedVideoId": "prod-reward-7", "videoGameId": "prod-game-7" })");
  SceneFixture fx(data.str());
  fx.load(kOneManager);
  fx.frames(1);

  // A default-constructed AdSettings carries the built-in test units, so the expected ids need not
  // be repeated here.
  const AdSettings defaults;
  EXPECT_EQ(units(fx).bannerUnitId(), defaults.testBannerId);
  EXPECT_EQ(units(fx).interstitialUnitId(), defaults.testInterstitialId);
  EXPECT_TRUE(units(fx).rewardedUnitId().empty()) << "no rewarded video in test mode";
  EXPECT_TRUE(units(fx).testing());
  EXPECT_TRUE(video(fx).testMode());
  EXPECT_EQ(video(fx).gameId(), "prod-game-7") << "the video network has no test game of its own";
  // The whole list is compared, so an extra, missing or reordered call fails. The banner is shown
  // only after every network call of InitialAds, and setTesting comes last.
  const std::vector<std::string> expected = {"InitialAds",
                                             "bannerInterstitial.initialise",
                                             "bannerInterstitial.loadInterstitial",
                                             "location.cacheInterstitial",
                                             "location.cacheRewardedVideo",
                                             "video.initialise",
                                             "ShowBanner",
                                             "bannerInterstitial.showBanner",
                                             "bannerInterstitial.setTesting"};
  EXPECT_EQ(ops(fx), expected);
  // The game id did reach the video network, as checked above, so this also covers an identifier
  // that is really in use.
  for (const char* id : {"prod-banner-7", "prod-inter-7", "prod-reward-7", "prod-game-7"})
    EXPECT_EQ(everything(fx).find(id), std::string::npos) << id << " reached the trace or the log";
  EXPECT_EQ(everything(fx).find(defaults.testBannerId), std::string::npos) << "identifiers are never traced";
}

TEST(AdStartUp, ProductionModeUsesTheConfiguredUnitsAndLoadsARewardedVideo) {
  std::string settings = kProductionIds;
  // Position 1 is just after the opening brace, so the text becomes {"testMode": false,
  // "bannerId": ... and stays valid JSON.
  settings.insert(1, R"("testMode": false, )");
  DataDir data(settings);
  SceneFixture fx(data.str());
  fx.load(kOneManager);
  fx.frames(1);
  EXPECT_EQ(units(fx).bannerUnitId(), "prod-banner-7");
  EXPECT_EQ(units(fx).interstitialUnitId(), "prod-inter-7");
  EXPECT_EQ(units(fx).rewardedUnitId(), "prod-reward-7");
  EXPECT_TRUE(units(fx).rewardedVideoReady());
  EXPECT_FALSE(units(fx).testing());
  EXPECT_FALSE(video(fx).testMode());
  // ASSERT ends the test here when there is no banner; the lines below dereference the optional.
  ASSERT_TRUE(units(fx).banner().has_value());
  EXPECT_EQ(units(fx).banner()->instanceName, "defaultBanner");
  EXPECT_EQ(units(fx).banner()->place, ScreenPlace::TopCenter);
  EXPECT_FLOAT_EQ(units(fx).banner()->verticalMargin, 0);
}

TEST(AdStartUp, WithoutASettingsFileTestModeIsOn) {
  SceneFixture fx;
  fx.load(kOneManager);
  fx.frames(1);
  EXPECT_TRUE(fx.component<AdManager>("/Ads").isTestMod);
  EXPECT_EQ(units(fx).bannerUnitId(), AdSettings().testBannerId);
}

// Both managers work on the same networks, so the unit id left at the end is that of whichever
// initialised last.
TEST(SharedInstance, ASecondManagerLeavesItOnTheFirstYetStartsUpItself) {
  SceneFixture fx;
  fx.load(R"({ "objects": [ { "name": "First", "components": [ { "type": "AdManager" } ] },
                            { "name": "Second", "components": [ { "type": "AdManager" } ] } ] })");
  auto& first = fx.component<AdManager>("/First");
  auto& second = fx.component<AdManager>("/Second");
  EXPECT_EQ(AdState::of(fx.engine()).instence.get(), &first);
  // Set between the load, which already chose the shared instance, and the first frame, which runs
  // the start-up that reads these fields. Test mode has to go off as well, or the second manager
  // would use the test units and its own ids would never show.
  second.isTestMod = false;
  second.AndroidBannerID = "second-banner";
  second.AndroidInterstitialID = "second-inter";
  fx.frames(1);
  EXPECT_EQ(AdState::of(fx.engine()).instence.get(), &first);
  int initials = 0, banners = 0;
  for (auto& call : ops(fx)) {
    // Each comparison adds 1 or 0, so the two totals count matching calls.
    initials += call == "InitialAds";
    banners += call == "ShowBanner";
  }
  EXPECT_EQ(initials, 2);
  EXPECT_EQ(banners, 2);
  EXPECT_EQ(units(fx).bannerUnitId(), "second-banner") << "the second ran InitialAds with its own units";
}

TEST(SharedInstance, PassesToTheNextManagerOnceTheFirstIsGone) {
  SceneFixture fx;
  fx.load(kOneManager, "One");
  // Compared only before the second load, which replaces the scene this manager belongs to.
  AdManager* first = &fx.component<AdManager>("/Ads");
  EXPECT_EQ(AdState::of(fx.engine()).instence.get(), first);
  fx.load(R"({ "objects": [ { "name": "Other", "components": [ { "type": "AdManager" } ] } ] })", "Two");
  EXPECT_EQ(AdState::of(fx.engine()).instence.get(), &fx.component<AdManager>("/Other"));
}

// The name serves twice: as the call the manager traces for itself, expected first, and as the
// case's name in the test list.
struct Operation {
  const char* name;
  void (AdManager::*call)();
  std::vector<std::string> networkCalls;  // after a start-up in test mode without a video game id
};
// Readable case names in test lists and failure messages.
void PrintTo(const Operation& c, std::ostream* os) { *os << c.name; }

class AdOperations : public ::testing::TestWithParam<Operation> {};

TEST_P(AdOperations, MakeTheirNetworkCalls) {
  SceneFixture fx;
  fx.load(kOneManager);
  fx.frames(1);
  // Drops the start-up calls, so the list below starts with the operation itself.
  fx.engine().trace().clear();
  (fx.component<AdManager>("/Ads").*GetParam().call)();
  std::vector<std::string> expected = {GetParam().name};
  expected.insert(expected.end(), GetParam().networkCalls.begin(), GetParam().networkCalls.end());
  EXPECT_EQ(ops(fx), expected);
}

// What one run of InitialAds traces in test mode. ShowRewardedVideo runs it again once the video
// has closed, so the list is also the tail of that case.
const std::vector<std::string> kInitialAds = {"InitialAds",
                                              "bannerInterstitial.initialise",
                                              "bannerInterstitial.loadInterstitial",
                                              "location.cacheInterstitial",
                                              "location.cacheRewardedVideo",
                                              "video.initialise"};

// Takes the first list by value and appends to that copy, so the second, here the shared constant,
// stays unchanged.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// No frame runs between the call and the check, yet each advert's "closed" is expected: here the
// placeholder closes within the call. The case names must be unique and hold only letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Calls, AdOperations,
    ::testing::Values(Operation{"ShowInterstitial",
                                &AdManager::ShowInterstitial,
                                {"bannerInterstitial.isInterstitialReady", "bannerInterstitial.showInterstitial",
                                 "bannerInterstitial.closed"}},
                      Operation{"ShowLocationInterstitial",
                                &AdManager::ShowLocationInterstitial,
                                {"location.showInterstitial", "location.closed"}},
                      // No video game id is set, so the video is not ready and the unit network's interstitial
                      // is shown instead.
                      Operation{"ShowVideoAd",
                                &AdManager::ShowVideoAd,
                                {"video.isReady", "bannerInterstitial.showInterstitial", "bannerInterstitial.closed"}},
                      Operation{"ShowRewardedVideo", &AdManager::ShowRewardedVideo,
                                concat({"location.showRewardedVideo", "location.closed"}, kInitialAds)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AdOperations, ShowVideoAdShowsTheVideoWhenItIsReady) {
  // The game id is the one difference from the ShowVideoAd case in the table, and it is what makes
  // the video ready, so no interstitial stands in for it.
  DataDir data(R"({ "videoGameId": "game-1" })");
  SceneFixture fx(data.str());
  fx.load(kOneManager);
  fx.frames(1);
  fx.engine().trace().clear();
  fx.component<AdManager>("/Ads").ShowVideoAd();
  EXPECT_EQ(ops(fx), (std::vector<std::string>{"ShowVideoAd", "video.isReady", "video.show", "video.closed"}));
}

TEST(AdOperations, AnInterstitialIsShownOncePerLoad) {
  SceneFixture fx;
  fx.load(kOneManager);
  fx.frames(1);
  auto& ads = fx.component<AdManager>("/Ads");
  // Uses up the interstitial loaded at start-up. The second call asks, finds none ready and stops
  // there, without a show or a new load.
  ads.ShowInterstitial();
  fx.engine().trace().clear();
  ads.ShowInterstitial();
  EXPECT_EQ(ops(fx), (std::vector<std::string>{"ShowInterstitial", "bannerInterstitial.isInterstitialReady"}));
}

// The text is the settings file's content; the last three fields are what parsing it must give.
struct SettingsCase {
  const char* name;
  const char* text;
  bool warns;
  bool testMode;
  const char* bannerId;
};
// Readable case names in test lists and failure messages.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class AdSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdSettingsFile, ReadsWhatItCanAndWarnsAboutTheRest) {
  const SettingsCase& c = GetParam();
  Log log;
  log.setEcho(false);
  const AdSettings s = AdSettings::parse(c.text, "data/ads.json", log);
  EXPECT_EQ(s.testMode, c.testMode);
  EXPECT_EQ(s.bannerId, c.bannerId);
  EXPECT_EQ(s.testBannerId, AdSettings().testBannerId);
  // Gathers over all lines, so a case fails both when an expected warning is missing and when an
  // unexpected one appears.
  bool warned = false;
  for (auto& [level, line] : log.recent()) {
    warned |= level == LogLevel::Warning;
    EXPECT_NE(line.find("data/ads.json"), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-unit"), std::string::npos) << "an identifier reached the log: " << line;
  }
  EXPECT_EQ(warned, c.warns);
}

// A text that can't be parsed, or isn't an object, gives the defaults throughout: "Damaged" says
// false for testMode before it breaks off, yet true is expected. A bad entry costs only itself:
// "UnknownKey" differs from bannerId in one capital, so the id stays empty while testMode is still
// read as false. In "WrongType" both values keep their defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, AdSettingsFile,
    ::testing::Values(SettingsCase{"Complete", R"({"testMode": false, "bannerId": "secret-unit"})", false, false,
                                   "secret-unit"},
                      SettingsCase{"Empty", "{}", false, true, ""},
                      SettingsCase{"Damaged", R"({"testMode": false, "bannerId": "secret-unit)", true, true, ""},
                      SettingsCase{"NotAnObject", R"(["secret-unit"])", true, true, ""},
                      SettingsCase{"UnknownKey", R"({"bannerID": "secret-unit", "testMode": false})", true, false, ""},
                      SettingsCase{"WrongType", R"({"testMode": "no", "bannerId": 7})", true, true, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Builds its own engine, because the placeholder waits for the player only when the engine is not
// headless.
TEST(AdPlaceholder, StaysOnScreenInAWindowUntilThePlayerClosesIt) {
  EngineConfig config;
  config.headless = false;
  Engine engine(config);
  engine.log().setEcho(false);
  engine.trace().keepInMemory(true);
  engine.setAds(std::make_unique<Ads>(engine));
  Ads& ads = *engine.ads();
  // Cached by hand, since no manager has run a start-up to do it.
  ads.location().cacheInterstitial(LocationNetwork::kDefaultLocation);
  ads.location().showInterstitial(LocationNetwork::kDefaultLocation);
  ASSERT_TRUE(ads.fullScreen().has_value());
  EXPECT_EQ(ads.fullScreen()->kind, "interstitial");
  ads.closeFullScreen();
  EXPECT_FALSE(ads.fullScreen().has_value());
  EXPECT_EQ(engine.trace().eventsOf("adnet").back().value("op", ""), "closed");
}

}  // namespace
}  // namespace furrow::test
