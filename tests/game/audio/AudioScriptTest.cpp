// The audio service: its five sources in their order, and which sounds follow the sounds flag.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/trace.h"
#include "game/audio/AudioScript.h"
#include "game/state/StaticVariables.h"
#include "support/SceneFixture.h"

namespace furrow::test {
namespace {

using game::AudioScript;

// Loads a camera carrying only an AudioScript and checks the audio sources that component adds to
// its own object. The tests call its play methods and read isPlaying on the matching source
// straight away, with the sounds flag held in the engine's StaticVariables. The sources exist as
// soon as the scene has loaded, so most tests step no frame. The last test covers clip names given
// in the scene, including one that makes the load fail.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "components": [ { "type": "AudioScript" } ] }
] })";

TEST(AudioService, AddsItsFiveSourcesInOrderAndStaysSilentUntilAsked) {
  SceneFixture fx;
  fx.load(kScene);
  // A few frames give a source that plays on awake the chance to start, so the silence checked
  // below means something.
  fx.frames(3);
  auto& audio = fx.component<AudioScript>("/Main Camera");
  const std::vector<AudioSource*> sources = fx.object("/Main Camera").getComponents<AudioSource>();
  // ASSERT, because the loop below indexes five sources.
  ASSERT_EQ(sources.size(), 5u);
  const std::vector<AudioSource*> fields = {audio.bgMusicAudioSource, audio.buttonClickSource, audio.HornClickSource,
                                            audio.FailedClickSource, audio.CompleteClickSource};
  // Compares pointers, so it proves both that each field refers to a source on this object and
  // that they were added in this order.
  EXPECT_EQ(sources, fields);
  const char* clips[] = {"music", "click", "horn", "fail", "complete"};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(clips[i]);
    EXPECT_EQ(sources[i]->clip, clips[i]);
    // Only the first source, the music, loops and is marked to play on awake; it is silent all the
    // same.
    EXPECT_EQ(sources[i]->loop, i == 0);
    EXPECT_EQ(sources[i]->playOnAwake, i == 0);
    EXPECT_FLOAT_EQ(sources[i]->volume, 1);
    EXPECT_FALSE(sources[i]->isPlaying());
  }
  // (A source wakes as it is added, before it has its clip; no clip may have been played.)
  for (auto& e : fx.engine().trace().eventsOf("sound"))
    if (e.value("op", "") == "play") {
      // A traced source reads as object, "#", clip. Nothing after the "#" means the play had no
      // clip; "/Main Camera#music" would fail here.
      EXPECT_EQ(e.value("source", ""), "/Main Camera#") << e.dump();
    }
}

// Pairs the call that makes a sound with the source it should come from, so a method that starts
// the wrong source fails too.
struct SoundCase {
  const char* name;
  std::function<void(AudioScript&)> call;
  std::function<AudioSource*(AudioScript&)> source;
  bool followsFlag;
};
// Readable case names in test lists and failure messages.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class AudioOperations : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AudioOperations, OnlyMusicAndClickFollowTheSoundsFlag) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "sounds enabled" : "sounds disabled");
    // A new scene for each flag value; a source still playing from the enabled pass would hide a
    // disabled one that rightly stays silent.
    SceneFixture fx;
    fx.load(kScene);
    // Set after the load, so the flag has to be read when the sound is asked for, not when the
    // component is made.
    game::StaticVariables::of(fx.engine()).soundsEnabled = enabled;
    auto& audio = fx.component<AudioScript>("/Main Camera");
    GetParam().call(audio);
    // With sounds disabled, the horn gives false || !false, so it must play, while the click gives
    // false || !true, so it must not. With sounds enabled all of them play.
    EXPECT_EQ(GetParam().source(audio)->isPlaying(), enabled || !GetParam().followsFlag);
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, AudioOperations,
                         ::testing::Values(SoundCase{"Music", [](AudioScript& a) { a.playMusic(-1); },
                                                     [](AudioScript& a) { return a.bgMusicAudioSource; }, true},
                                           SoundCase{"Click", [](AudioScript& a) { a.playButtonClickSound(); },
                                                     [](AudioScript& a) { return a.buttonClickSource; }, true},
                                           SoundCase{"Horn", [](AudioScript& a) { a.playHornClickSound(); },
                                                     [](AudioScript& a) { return a.HornClickSource; }, false},
                                           SoundCase{"Fail", [](AudioScript& a) { a.playFailSound(); },
                                                     [](AudioScript& a) { return a.FailedClickSource; }, false},
                                           SoundCase{"Complete", [](AudioScript& a) { a.playCompleteSound(); },
                                                     [](AudioScript& a) { return a.CompleteClickSource; }, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AudioService, PlayMusicStartsOnlyForMinusOne) {
  SceneFixture fx;
  fx.load(kScene);
  auto& audio = fx.component<AudioScript>("/Main Camera");
  // The other values go first, while the music is still silent, so a start by any of them shows in
  // the next check.
  for (int other : {0, 1, -2}) audio.playMusic(other);
  EXPECT_FALSE(audio.bgMusicAudioSource->isPlaying());
  audio.playMusic(-1);
  EXPECT_TRUE(audio.bgMusicAudioSource->isPlaying());
}

TEST(AudioService, ASceneCanNameItsOwnClipsButOnlyOnesThatExist) {
  SceneFixture fx;
  // Added before the load, which refuses clip names it can't find. An empty clip will do, as only
  // its name matters here.
  fx.engine().assets().addClip("tune", AudioClip{});
  fx.load(R"({ "objects": [ { "name": "Main Camera",
    "components": [ { "type": "AudioScript", "bgMusic": "tune" } ] } ] })");
  EXPECT_EQ(fx.component<AudioScript>("/Main Camera").bgMusicAudioSource->clip, "tune");

  std::string error;
  // Calls the engine's loader directly to get at its result: a bad clip name makes it return false
  // and put the reason, with the name, in the error text.
  EXPECT_FALSE(fx.engine().loadSceneFromText(R"({ "objects": [ { "name": "Main Camera",
    "components": [ { "type": "AudioScript", "horn": "no-such-clip" } ] } ] })",
                                             "Broken", error));
  EXPECT_NE(error.find("no-such-clip"), std::string::npos) << error;
}

}  // namespace
}  // namespace furrow::test
