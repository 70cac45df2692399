/*
 * Gives an object its interface and event sounds: awake builds one audio source per clip and keeps
 * a pointer to each, and the play methods start them on request. Each play method tests its
 * pointer first, so a call that comes before awake does nothing. The shared sounds flag is read at
 * the moment of a call, so clearing it later does not stop a source that is already playing.
 */
#include "game/audio/AudioScript.h"

#include "engine/audio.h"
#include "game/state/StaticVariables.h"

namespace furrow::game {

void AudioScript::describe(Type<AudioScript>& t) {
  // The strings are the registered names of the clips and methods; they are separate from the C++
  // names, so renaming a member does not rename its entry.
  t.asset("bgMusic", &AudioScript::bgMusic, AssetKind::Clip)
      .asset("buttonClick", &AudioScript::buttonClick, AssetKind::Clip)
      .asset("horn", &AudioScript::horn, AssetKind::Clip)
      .asset("Failed", &AudioScript::Failed, AssetKind::Clip)
      .asset("Complete", &AudioScript::Complete, AssetKind::Clip)
      .method("playButtonClickSound", &AudioScript::playButtonClickSound)
      .method("playHornClickSound", &AudioScript::playHornClickSound)
      .method("playFailSound", &AudioScript::playFailSound)
      .method("playCompleteSound", &AudioScript::playCompleteSound)
      .method("playMusic", &AudioScript::playMusic)
      .passive();
}

void AudioScript::awake() {
  // The music has to be made first; a source added ahead of it here would be taken for the music
  // by code that asks for the object's first source.
  bgMusicAudioSource = getAudioSource(bgMusic, true, true, 1);
  bgMusicAudioSource->music = true;
  buttonClickSource = getAudioSource(buttonClick, false, false, 1);
  HornClickSource = getAudioSource(horn, false, false, 1);
  FailedClickSource = getAudioSource(Failed, false, false, 1);
  CompleteClickSource = getAudioSource(Complete, false, false, 1);
}

AudioSource* AudioScript::getAudioSource(const std::string& clip, bool loop, bool playAwake, float vol) {
  AudioSource& s = gameObject().addComponent<AudioSource>();
  // The source wakes as it is added, before it has a clip; it must stay silent until a controller
  // starts it, even the music with its play-on-enable.
  if (s.isPlaying()) s.stop();
  s.clip = clip;
  s.loop = loop;
  // Set after the source has already woken, so it can only act on a later enable.
  s.playOnAwake = playAwake;
  s.volume = vol;
  return &s;
}

void AudioScript::playMusic(int animation) {
  // Any other value leaves the music as it is: playMusic(0) neither starts nor stops it.
  if (StaticVariables::of(*this).soundsEnabled && animation == -1 && bgMusicAudioSource) bgMusicAudioSource->play();
}

void AudioScript::playButtonClickSound() {
  if (StaticVariables::of(*this).soundsEnabled && buttonClickSource) buttonClickSource->play();
}

void AudioScript::playHornClickSound() {
  if (HornClickSource) HornClickSource->play();
}
void AudioScript::playFailSound() {
  if (FailedClickSource) FailedClickSource->play();
}
void AudioScript::playCompleteSound() {
  if (CompleteClickSource) CompleteClickSource->play();
}

}  // namespace furrow::game
