#include "engine/platform/sdl_audio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace furrow::platform {

namespace {
// Whether anything could play sound: a sound server's socket or a sound card. Without either,
// SDL's ALSA driver would print ten lines of its library's complaints before failing; the game
// says it once instead. A driver named in SDL_AUDIODRIVER is always tried. A browser plays through
// its own Web Audio, which its file system knows nothing of: there SDL's own check decides.
bool soundMayWork() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
  if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    std::error_code ec;
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (std::filesystem::exists(std::string(run) + socket, ec)) return true;
  }
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/dev/snd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
#endif
}
}  // namespace

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open(std::string& error) {
  if (!soundMayWork()) {
    error = "no sound card (/dev/snd) and no sound server found";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;  // the rate the clips are made at, so most sounds need no resampling
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  // Any rate the device prefers is taken: the mixer resamples through a band-limiting filter.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    error = std::string("cannot open a sound device: ") + SDL_GetError();
    return false;
  }
  rate_ = have.freq;
  mixer_.setRate(rate_);
  // The most the mix is ever topped up by, made now so that mixing allocates nothing.
  buffer_.reserve(2 * static_cast<size_t>(kLongestLeadSeconds * static_cast<float>(rate_) + 1));
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::mix(const std::vector<AudioSource*>& playing, const Assets& assets) {
  if (!device_) return;
  auto queued = static_cast<size_t>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
  if (fed_ && queued == 0) {
    // The device ran out: it has played silence since the last frame. The sound comes back with a
    // short fade rather than a jump, and the lead grows so that it happens less.
    mixer_.fadeIn();
    if (lead_ < kLongestLeadSeconds) {
      lead_ = std::min(kLongestLeadSeconds, lead_ * 1.5f);
      // Nothing for the player to do: the mix adapts by itself, so this is a note, not a warning.
      engine_.log().info("AUDIO: the sound ran out during a slow frame; it is now mixed " +
                         std::to_string(static_cast<int>(lead_ * 1000)) + " ms ahead");
    }
  }
  auto lead = static_cast<size_t>(lead_ * static_cast<float>(rate_));
  buffer_.resize(2 * (queued < lead ? lead - queued : 0));
  mixer_.setVolumes(engine_.audio().musicVolume(), engine_.audio().effectsVolume());
  float left = 0, right = 0;
  engine_.audio().takeReleased(left, right);
  mixer_.release(left, right);
  mixer_.mix(playing, assets, buffer_);
  if (!buffer_.empty()) {
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
    fed_ = true;
  }
}

}  // namespace furrow::platform
