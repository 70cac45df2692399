// A wheel's trail of marks. Every frame the wheel's sideways slip is measured; when it reaches
// `skidAt` the edge just behind the contact is tracked, and while `skidding` is 1 each such frame
// adds one mark joining the edge recorded in the previous marked frame to the new one, so the trail
// has no gaps: a frame with too little slip is bridged by the next mark.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "engine/registry.h"
#include "game/effects/WheelProbe.h"

namespace furrow::game {

class SkidSound : public WheelProbe {
 public:
  static constexpr const char* kMarkName = "Mark is here";

  float currentFirctionValue = 0;  // absolute sideways slip of the last frame
  float soundEmition = 15;
  float markWidth = 0.15f;            // half the width of a mark
  int skidding = 0;                   // 1: leave marks; 0: only track the edge
  std::array<Vec3, 2> lastPosiotn{};  // recorded edge: left end, right end (world)
  std::string skidMaterial;
  float soundWait = 0;
  bool enableSkid = false;
  Weak<GameObject> mark;  // the newest mark

  bool setSkid() const { return enableSkid; }
  void setSkid(bool on) { enableSkid = on; }

  static void describe(Type<SkidSound>& t);

  void awake() override;
  void update() override;

 private:
  void markingStep();
  // The edge at `back` units along the wheel's forward axis from the contact P: left end, right end.
  std::array<Vec3, 2> edgeAt(Vec3 contact, float back) const;

  float skidAt = 0.0001f;
  // Until an edge has been recorded the trail has no near edge; the first mark then starts at the
  // contact itself instead of reaching back to the world origin.
  bool edgeRecorded_ = false;
};

}  // namespace furrow::game
