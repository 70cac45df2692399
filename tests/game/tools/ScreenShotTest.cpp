// Screen captures while C is held: one numbered file per frame, in the data folder, numbered afresh
// in each scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/input.h"
#include "engine/trace.h"
#include "game/tools/ScreenShot.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

// Runs a one-camera scene on the fixture's engine, sets the C key in the engine's input and reads
// back from the trace which files were requested. The same captures are checked against three
// records: trace events, log lines and the component's own count. No image is opened, so the test
// covers the requests and their names, not the pictures.
constexpr const char* kScene = R"({ "objects": [ { "name": "Camera", "components": [ { "type": "ScreenShot" } ] } ] })";

std::vector<std::string> captured(SceneFixture& fx) {
  std::vector<std::string> out;
  // A path outside the data folder would not come back as a bare name, so the comparisons check
  // the folder too.
  for (auto& e : fx.engine().trace().eventsOf("capture"))
    out.push_back(std::filesystem::path(e.value("file", "")).lexically_relative(fx.engine().config().dataDir).string());
  return out;
}

TEST(ScreenShot, HoldingCForThreeFramesRequestsThreeNumberedCapturesInTheDataFolder) {
  std::string data = (std::filesystem::temp_directory_path() / ("furrow-shots-" + std::to_string(getpid()))).string();
  SceneFixture fx(data);
  fx.load(kScene);
  // A capture in these frames, before C goes down, would add a fourth entry to the list.
  fx.frames(2);
  fx.engine().input().setKey("C", true);
  fx.frames(3);
  fx.engine().input().setKey("C", false);
  fx.frames(2);

  EXPECT_EQ(captured(fx), (std::vector<std::string>{"ScreenShot_1.png", "ScreenShot_2.png", "ScreenShot_3.png"}));
  for (const char* line : {"ScreenShot1created", "ScreenShot2created", "ScreenShot3created"})
    EXPECT_EQ(fx.engine().log().count(line), 1) << line;
  EXPECT_EQ(fx.component<game::ScreenShot>("/Camera").count, 3);

  // A new scene numbers its captures from 1 again.
  fx.engine().trace().clear();
  fx.load(kScene);
  fx.engine().input().setKey("C", true);
  fx.frames(1);
  EXPECT_EQ(captured(fx), std::vector<std::string>{"ScreenShot_1.png"});
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace furrow::test
