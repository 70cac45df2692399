// The audio service of a scene with a user interface. On creation it adds five sources to its own
// object, in this order: music, click, horn, fail, complete. The music is therefore the first audio
// source on the object, which is how the HUD's sound button and the gameplay start reach it.
#pragma once

#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

class AudioScript : public Component {
 public:
  std::string bgMusic = "music";
  std::string buttonClick = "click";
  std::string horn = "horn";
  std::string Failed = "fail";
  std::string Complete = "complete";

  AudioSource* bgMusicAudioSource = nullptr;
  AudioSource* buttonClickSource = nullptr;
  AudioSource* HornClickSource = nullptr;
  AudioSource* FailedClickSource = nullptr;
  AudioSource* CompleteClickSource = nullptr;

  static void describe(Type<AudioScript>& t);

  void awake() override;

  // Adds a source to this object with the clip, looping, play-on-enable and volume given.
  AudioSource* getAudioSource(const std::string& clip, bool loop, bool playAwake, float vol);

  // Starts the music when sounds are enabled; -1 is the only value that means "the music".
  void playMusic(int animation);
  // The click follows the sounds flag; horn, fail and complete always play.
  void playButtonClickSound();
  void playHornClickSound();
  void playFailSound();
  void playCompleteSound();
};

}  // namespace furrow::game
