// A wheel's trail of marks. Every frame the wheel's sideways slip is measured; when it reaches
// `skidAt` the edge just behind the contact is tracked, and while `skidding` is 1 each such frame
// adds one mark joining the edge recorded in the previous marked frame to the new one, so the trail
// has no gaps: a frame with too little slip is bridged by the next mark. A bridge is kept short:
// when the wheel has travelled more than kBridge since the edge was recorded (it rolled on without
// slip, or left a field and came back), the next mark starts a new run at the contact instead of
// drawing one long mark over the ground it never marked.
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
  // The longest stretch, in world units of wheel travel, that one mark may bridge.
  static constexpr float kBridge = 1.5f;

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
  // Where the recorded edge lies along the wheel from the contact it was taken at (0 unmarked, -1
  // marked), so the wheel's travel since then can be told.
  float recordedBack_ = 0;
};

}  // namespace furrow::game
