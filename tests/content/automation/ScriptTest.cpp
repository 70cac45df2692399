// What a script may capture: a plain name ending in .png that is none of the game's own files, so
// that a picture can never be written over the progress, the settings or a player's captures.
#include <gtest/gtest.h>

#include "content/automation/Script.h"

namespace furrow::content {
namespace {

TEST(ScriptCapture, TakesOnlyAPlainPngNameTheGameDoesNotOwn) {
  struct Case {
    const char* name;
    const char* refusal;  // part of the refusal, or "" when taken
  };
  const Case cases[] = {
      {"shot.png", ""},
      {"level-4_noon.png", ""},
      {"progress", "must be a plain file name ending in .png"},
      {"settings.json", "must be a plain file name ending in .png"},
      {"shot.PNG.txt", "must be a plain file name ending in .png"},
      {".png", "must be a plain file name ending in .png"},
      {"../outside.png", "must be a plain file name ending in .png"},
      {"sub/shot.png", "must be a plain file name ending in .png"},
      {"back\\slash.png", "must be a plain file name ending in .png"},
      {"ScreenShot_1.png", "is one of the game's own files"},
      {"ScreenShot_1.png.tmp-1-2-ff", "must be a plain file name ending in .png"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    bool parsed = parseScript(std::string("frames 1\ncapture ") + c.name + "\nquit\n", "s.txt", script, error);
    if (*c.refusal == 0) {
      EXPECT_TRUE(parsed) << c.name << ": " << error;
      ASSERT_EQ(script.commands.size(), 3u);
      EXPECT_EQ(script.commands[1].name, c.name);
    } else {
      EXPECT_FALSE(parsed) << c.name;
      EXPECT_TRUE(error.starts_with("s.txt:2: capture: ")) << error;
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace furrow::content
