// The game's own sound, rendered offline through the mixer as a player's device would get it: the
// menu with its music and farm, and level 4 driven and worked by the autopilot. What a spectrogram
// would show is checked: nothing above 18 kHz within 60 dB of the loudest part, no sample at full
// scale, and an engine note that rises with the throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/autopilot/Autopilot.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/platform/mixer.h"
#include "engine/trace.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "support/SceneFixture.h"
#include "support/Spectrum.h"

namespace furrow::test {
namespace {

// A sound device that keeps what it mixes: each frame, the frame's length of sound.
class Recorder final : public AudioDevice {
 public:
  Recorder(Engine& engine, int rate) : engine_(engine), mixer_(rate), rate_(rate) { engine_.audio().setDevice(this); }
  ~Recorder() override { engine_.audio().setDevice(nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void mix(const std::vector<AudioSource*>& playing, const Assets& assets) override {
    owed_ += static_cast<double>(engine_.time().unscaledDeltaTime) * rate_;
    auto frames = static_cast<size_t>(owed_);
    owed_ -= static_cast<double>(frames);
    buffer_.resize(2 * frames);
    mixer_.setVolumes(engine_.audio().musicVolume(), engine_.audio().effectsVolume());
    float releasedLeft = 0, releasedRight = 0;
    engine_.audio().takeReleased(releasedLeft, releasedRight);
    mixer_.release(releasedLeft, releasedRight);
    mixer_.mix(playing, assets, buffer_);
    for (size_t i = 0; i < frames; ++i) {
      left.push_back(buffer_[2 * i]);
      right.push_back(buffer_[2 * i + 1]);
    }
  }
  int rate() const { return rate_; }
  // The left channel from `from` seconds on, `seconds` long.
  std::vector<float> leftPart(double from, double seconds) const {
    auto a = std::min(left.size(), static_cast<size_t>(from * rate_));
    auto b = std::min(left.size(), a + static_cast<size_t>(seconds * rate_));
    return {left.begin() + static_cast<std::ptrdiff_t>(a), left.begin() + static_cast<std::ptrdiff_t>(b)};
  }

  std::vector<float> left, right;

 private:
  Engine& engine_;
  platform::Mixer mixer_;
  int rate_;
  double owed_ = 0;
  std::vector<float> buffer_;
};

// With FURROW_MIX_WAVS set to a folder, each render is also written there as a 16-bit stereo WAV
// file, to be listened to or looked at (for example with sox's spectrogram).
void keep(const Recorder& r, const std::string& name) {
  const char* dir = std::getenv("FURROW_MIX_WAVS");
  if (!dir || !*dir) return;
  std::ofstream f(std::string(dir) + "/" + name + ".wav", std::ios::binary);
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto frames = static_cast<uint32_t>(r.left.size());
  f << "RIFF";
  put(36 + frames * 4, 4);
  f << "WAVEfmt ";
  put(16, 4), put(1, 2), put(2, 2), put(static_cast<uint32_t>(r.rate()), 4);
  put(static_cast<uint32_t>(r.rate()) * 4, 4), put(4, 2), put(16, 2);
  f << "data";
  put(frames * 4, 4);
  for (size_t i = 0; i < r.left.size(); ++i)
    for (float v : {r.left[i], r.right[i]})
      put(static_cast<uint32_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))), 2);
}

void expectClean(const Recorder& r, const std::string& what) {
  SCOPED_TRACE(what);
  keep(r, what);
  ASSERT_GT(r.left.size(), static_cast<size_t>(r.rate()));
  for (const std::vector<float>* channel : {&r.left, &r.right}) {
    float peak = 0;
    for (float v : *channel) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "something is heard";
    EXPECT_LT(peak, 1.0f) << "no sample at full scale";
    EXPECT_LT(levelAboveDb(*channel, 18000, r.rate()), -60) << "nothing above 18 kHz";
  }
}

// The menu: its music over the farm's sounds, at the rate the clips are made at and at another
// (which the mixer resamples).
TEST(MixRender, MenuMusicIsCleanAtEveryDeviceRate) {
  for (int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    SceneFixture world;
    Recorder recorder(world.engine(), rate);
    world.loadShipped("MainMenu");
    world.seconds(10);
    expectClean(recorder, "menu-" + std::to_string(rate));
  }
}

// Level 4 as the autopilot plays it: driving to the drill, hitching it and working the field, then
// the results screen's jingle and horns over its music, which must not clip either.
TEST(MixRender, DrivingAndWorkingLevel4IsClean) {
  SceneFixture world;
  Recorder recorder(world.engine(), 48000);
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  content::Autopilot pilot(world.engine());
  bool ended = false;
  pilot.onResult = [&](const content::LevelResult&) { ended = true; };
  pilot.playCurrent(-1);
  float working = 0;  // the loudest the drill's rumble was heard
  for (int f = 0; f < 60 * 150 && !ended; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    for (const AudioSource* s : world.engine().audio().playing())
      if (s->clip == "rumble") working = std::max(working, s->gainLeft());
  }
  EXPECT_TRUE(ended) << "the autopilot passed the level";
  EXPECT_GT(working, 0.1f) << "the render has the field work in it";
  world.seconds(6);  // the results screen: its jingle and a horn for each star, over its music
  int jingles = 0;
  for (auto& e : world.engine().trace().eventsOf("sound")) {
    const std::string source = e.value("source", "");
    if (e.value("op", "") == "play" && (source.ends_with("#complete") || source.ends_with("#horn"))) ++jingles;
  }
  EXPECT_GE(jingles, 2) << "the jingle and at least one star's horn are in the render";
  expectClean(recorder, "level4");
}

// Working the field flat out, the engine is what the player hears: louder than the drill's rumble
// behind it and than the music, which gives way while the engine works hard. A sound's loudness here
// is what the mixer is handed: its gains at the listener times its clip's RMS level.
TEST(MixRender, TheEngineIsHeardOverTheWorkAndTheMusic) {
  SceneFixture world;
  Recorder recorder(world.engine(), 48000);
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  content::Autopilot pilot(world.engine());
  pilot.playCurrent(-1);
  std::map<std::string, double> rms;
  auto loudness = [&](const AudioSource& s) {
    auto [it, fresh] = rms.try_emplace(s.clip, 0.0);
    if (fresh)
      if (const AudioClip* c = world.engine().assets().clip(s.clip)) {
        double sum = 0;
        for (float v : c->samples) sum += static_cast<double>(v) * v;
        it->second = std::sqrt(sum / static_cast<double>(std::max<size_t>(c->samples.size(), 1)));
      }
    return 0.5 * (s.gainLeft() + s.gainRight()) * it->second;
  };
  double engine = 0, rumble = 0, music = 0, musicIdle = -1;
  int frames = 0;
  for (int f = 0; f < 60 * 150 && world.scene().name() == "Gameplay"; ++f) {
    pilot.beforeFrame();
    world.engine().frame(world.engine().headlessFrameTime());
    double e = 0, r = 0, m = 0;
    bool atWork = false;  // the drill's sound at least half way up: working at speed
    for (const AudioSource* s : world.engine().audio().playing()) {
      if (s->clip == "engine") e = std::max(e, loudness(*s));
      if (s->clip == "rumble") r = std::max(r, loudness(*s)), atWork = atWork || s->volume > 0.2f;
      if (s->clip == "music") m = loudness(*s);
    }
    if (f == 20) musicIdle = m;  // the objective panel is up: the engine idles
    if (atWork) {
      engine += e, rumble += r, music += m;
      ++frames;
    }
  }
  ASSERT_GT(frames, 60 * 20) << "the drill was hardly heard at work";
  ASSERT_GT(musicIdle, 0);
  EXPECT_GT(engine / frames, 1.2 * rumble / frames) << "the drill drowns the engine";
  EXPECT_GT(engine / frames, 1.2 * music / frames) << "the music drowns the engine";
  EXPECT_LT(music / frames, 0.75 * musicIdle) << "the music does not give way to the working engine";
}

// The tractor's engine note, with the music off so that its bass does not count: at idle, then
// after some seconds flat out.
TEST(MixRender, TheEngineNoteRisesWithTheThrottle) {
  SceneFixture world;
  Recorder recorder(world.engine(), 48000);
  game::chooseLevel(world.engine(), 4);
  world.loadShipped("Gameplay");
  world.engine().audio().setVolumes(0, 1);
  world.component<game::MainScript>("/Main Camera").OkButton();
  world.seconds(2);
  const double idleFrom = static_cast<double>(recorder.left.size()) / recorder.rate() - 1;
  world.engine().input().setVehicle(InputSource::Script, VehicleInput{1, 0, 0});
  world.seconds(4);
  const double fullFrom = static_cast<double>(recorder.left.size()) / recorder.rate() - 1;
  const double idle = strongestTone(recorder.leftPart(idleFrom, 1), 15, 100, 0.5, recorder.rate());
  const double full = strongestTone(recorder.leftPart(fullFrom, 1), 15, 100, 0.5, recorder.rate());
  keep(recorder, "throttle");
  EXPECT_NEAR(idle, 24, 3) << "the idle note: the loop's 30 Hz at the idle pitch";
  EXPECT_GT(full, 1.5 * idle) << "flat out the note is well above idle";
}

}  // namespace
}  // namespace furrow::test
