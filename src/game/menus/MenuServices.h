// What the menu controllers use around them: the scene's audio service and the shared ad service,
// found when needed. A scene that lacks one is broken data: the lookup logs it and the caller skips
// the sound or the ad instead of crashing.
#pragma once

namespace furrow {
class AudioSource;
class Component;
class GameObject;
}  // namespace furrow

namespace furrow::game {

class AdManager;
class AudioScript;

// The audio service on `holder` (null: on the object named "Main Camera"); null if missing.
AudioScript* findAudioService(const Component& self, GameObject* holder = nullptr);
// The shared ad service; null (logged) when the scene has none.
AdManager* adService(const Component& self);

// The button click of the audio service, if there is one.
void click(AudioScript* audio);
// Starts one of the service's sources, if there is one.
void play(AudioSource* source);
// Activates or deactivates an object a scene field names; an unset field does nothing.
void setActive(GameObject* object, bool on);

}  // namespace furrow::game
