// What a crash feels like: on the vehicle beside its crash rule, every collision of its body is
// heard (the crash clip on `sound`, louder the harder the knock), seen as a burst of dust from
// `dust` where the bodies met, and felt as a knock of the gameplay camera (its CameraShake). All
// three scale with the impact: how much speed the crash took from the vehicle in the step it came
// (its velocity before the step against after it), from `softImpact` (nothing) to `hardImpact` m/s
// (the full knock).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {
class AudioSource;
class ParticleEmitter;
}  // namespace furrow

namespace furrow::game {

class CrashKnock : public Component {
 public:
  Weak<AudioSource> sound;
  Weak<ParticleEmitter> dust;
  float softImpact = 0.8f;  // m/s: a touch this gentle makes no knock
  float hardImpact = 8;     // m/s: the full knock
  static void describe(Type<CrashKnock>& t);

  // The knock of an impact that took `speed` m/s from the vehicle, 0..1.
  float strengthOf(float speed) const;
  // The last knock's strength.
  float lastStrength() const { return last_; }

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  float volume_ = 1;  // the sound's own volume, as the scene set it: the full knock's
  float last_ = 0;
  Vec3 before_{0};  // the body's velocity as the step began
};

}  // namespace furrow::game
