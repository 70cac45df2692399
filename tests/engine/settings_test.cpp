// The settings file: kept across runs, and a damaged one never stops the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace furrow {
namespace {

// Gives each test its own empty folder, opened as a DataFolder, and a silenced Log. Settings::load
// hands back a Settings with no error result, so the tests judge it by comparing that value with
// the one wanted and by counting the warnings left in the log.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes out of each other's folder.
    dir = (std::filesystem::temp_directory_path() / ("furrow-settings-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    // A run that was cut short may have left a folder of this name, and an old settings.json in it
    // would break the tests that begin without one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folder.open(dir);
    log.setEcho(false);
  }
  ~SettingsTest() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so it is flushed and closed when the statement ends, before any
  // load reads the file.
  void write(const std::string& text) { std::ofstream(dir + "/settings.json", std::ios::binary) << text; }
  int warnings() const {
    int n = 0;
    for (auto& [level, text] : log.recent()) n += level == LogLevel::Warning;
    return n;
  }

  std::string dir;
  DataFolder folder;
  Log log;
};

TEST_F(SettingsTest, WhatIsSavedIsReadBackInTheNextRun) {
  EXPECT_EQ(Settings::load(folder, log), Settings{}) << "no file gives the defaults";
  // A field lost in saving or loading comes back as its default, so a field added here needs a
  // value other than its default for the comparison to notice.
  Settings s;
  s.musicVolume = 0.25f;
  s.effectsVolume = 0;
  s.steering = SteeringMode::Wheel;
  s.tilt = true;
  s.quality = GraphicsQuality::High;
  s.language = "uk";
  s.textSize = 150;
  s.steerSensitivity = 75;
  s.tiltSensitivity = 150;
  s.toggleHeld = true;
  s.fullscreen = true;
  s.keys = {{"Horn", {"J", "PadY"}}, {"Drive", {"I"}}};
  std::string error;
  ASSERT_TRUE(s.save(folder, error)) << error;
  EXPECT_EQ(Settings::load(folder, log), s);
  EXPECT_EQ(warnings(), 0);
  for (auto& e : std::filesystem::directory_iterator(dir))  // no temporary file left behind
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SettingsTest, WithoutADataFolderSettingsLiveInMemory) {
  DataFolder none;
  none.open("");
  std::string error;
  EXPECT_TRUE(Settings{}.save(none, error));
  EXPECT_EQ(Settings::load(none, log), Settings{});
}

TEST_F(SettingsTest, DamagedPartsAreReportedOnceAndReadAsDefaults) {
  struct Case {
    const char* text;
    Settings want;
  };
  // Each of these differs from the defaults in one field, which shows that a good value survives a
  // bad neighbour: with musicVolume 7 and steering "wheel", the 7 is dropped and the wheel kept.
  Settings wheel;
  wheel.steering = SteeringMode::Wheel;
  Settings quiet;
  quiet.musicVolume = 0.5f;
  const Case cases[] = {
      {"{ not json", Settings{}},
      {"[1, 2]", Settings{}},
      {"", Settings{}},
      {R"({"musicVolume": 7, "steering": "wheel"})", wheel},
      {R"({"musicVolume": 0.5, "effectsVolume": "loud"})", quiet},
      {R"({"musicVolume": 0.5, "quality": "ultra"})", quiet},
      {R"({"steering": "wheel", "colour": "red"})", wheel},
      {R"({"steering": "wheel", "textSize": 140})", wheel},
      {R"({"steering": "wheel", "language": "Polski"})", wheel},
      {R"({"steering": "wheel", "language": 7, "textSize": "big"})", wheel},
      {R"({"steering": "wheel", "steerSensitivity": 60, "heldButtons": "sometimes"})", wheel},
      {R"({"steering": "wheel", "keys": {"Horn": ["Banana"]}})", wheel},
      {R"({"steering": "wheel", "keys": {"Horn": []}})", wheel},
      {R"({"steering": "wheel", "keys": ["H"]})", wheel},
  };
  for (const Case& k : cases) {
    // Without this the warnings would add up from row to row, giving 2 at the second. A row with
    // two bad values, such as language 7 and textSize "big", still expects one warning.
    log.clearRecent();
    std::filesystem::remove(dir + "/settings.damaged");
    write(k.text);
    EXPECT_EQ(Settings::load(folder, log), k.want) << k.text;
    EXPECT_EQ(warnings(), 1) << k.text;
    // The damaged file is kept for a person to look at.
    std::ifstream kept(dir + "/settings.damaged", std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::string copy((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, k.text);
  }
}

// A file written before the language, the text size, the sensitivities, held buttons and the
// player's keys were settings reads as it did: the language follows the system, the text is at its
// designed size, the steering as it always was, held buttons held and the keys the game's.
TEST_F(SettingsTest, AnOlderFileStillLoads) {
  // Keys that are absent count as defaults, not as damage, hence no warning.
  write(R"({"musicVolume": 0.5, "effectsVolume": 1, "steering": "arrows", "tilt": false, "quality": "low"})");
  Settings s = Settings::load(folder, log);
  EXPECT_EQ(warnings(), 0);
  EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
  EXPECT_EQ(s.quality, GraphicsQuality::Low);
  EXPECT_EQ(s.language, "");
  EXPECT_EQ(s.textSize, 100);
  EXPECT_EQ(s.steerSensitivity, 100);
  EXPECT_FALSE(s.toggleHeld);
  EXPECT_TRUE(s.keys.empty()) << "the game's own keys";
}

TEST_F(SettingsTest, ARunawayFileIsNotRead) {
  // 1 << 20 is 1,048,576 bytes of spaces.
  write(std::string(1 << 20, ' '));
  EXPECT_EQ(Settings::load(folder, log), Settings{});
  EXPECT_EQ(warnings(), 1);
}

}  // namespace
}  // namespace furrow
