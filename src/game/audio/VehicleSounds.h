// The sounds a vehicle makes, through the audio sources on its objects.
//
// EngineSound (on the vehicle, beside its controller and its engine's looping source): the engine
// note follows the vehicle. Its revs are a blend of the speed (as a share of the top speed) and the
// throttle held, so the note rises as soon as the pedal goes down and keeps rising as the vehicle
// gathers speed; working a field puts a load on the engine: a little lower, a little louder. The
// revs glide (faster up than down), and the pitch and volume follow them (the volume as a share of
// the source's own, which sets the engine's place in the mix).
//
// WorkSound (on an implement, or on the part that works, with its own looping source): silent until
// the work is on (the work flag raised, with the implement hitched where it needs to be), then as loud as the vehicle
// is fast (or at once, for work that needs no motion: the sprayer's pump, the excavator's hydraulics), its pitch a
// little higher with speed.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow {
class AudioSource;
class VehicleController;
}  // namespace furrow

namespace furrow::game {

class EngineSound : public Component {
 public:
  float idlePitch = 0.8f;
  float fullPitch = 2.0f;
  float idleVolume = 0.5f;
  float fullVolume = 1.0f;
  float loadPitch = 0.93f;   // the pitch's share under load
  float loadVolume = 1.35f;  // the volume's share under load: the engine stays heard over the implement
  static void describe(Type<EngineSound>& t);

  // The revs now, 0 (idle) to 1 (flat out).
  float revs() const { return revs_; }
  // How hard the engine of the vehicle being driven works now, 0..1: its revs, and more under the
  // load of field work; 0 for a vehicle nobody drives.
  float effort() const;
  // Whether the player's vehicle is at work: the work flag (the HUD's work button) is raised.
  bool working() const;

  void start() override;
  void update() override;

 private:
  Weak<AudioSource> source_;
  Weak<VehicleController> vehicle_;
  float revs_ = 0;
  float level_ = 1;  // the source's own volume, as the scene set it: idle to full scale it
};

class WorkSound : public Component {
 public:
  bool needsMotion = true;  // louder with speed (ground work); false: on at once (pumps, hydraulics)
  bool needsHitch = true;   // works only hitched; false: the vehicle's own tool (the excavator's arm)
  bool needsWork = true;    // waits for the work flag; false: works whenever it moves (the harvester's reel)
  float fullSpeed = 6;      // km/h at which the sound is at its full volume
  float volume = 1;
  float slowPitch = 0.9f, fastPitch = 1.1f;
  static void describe(Type<WorkSound>& t);

  void start() override;
  void update() override;

 private:
  Weak<AudioSource> source_;
  float level_ = 0;  // 0..1, glides
};

}  // namespace furrow::game
