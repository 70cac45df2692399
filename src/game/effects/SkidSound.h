// A wheel's trail of marks. Every frame the wheel's sideways slip is measured; when it reaches
// `skidAt` the edge just behind the contact is tracked, and while `skidding` is 1 such frames lay
// marks at kMarksPerSecond of game time, whatever the display's rate: each mark joins the edge
// recorded when the last one was laid to the new one, so the trail has no gaps (a frame with too
// little slip, or too short to be due a mark, is bridged by the next mark; a frame longer than a
// mark's time lays as many marks as it is due, cut evenly along its stretch). So the trail, its
// look and the memory it takes are the same at 30, 60 or 240 frames a second. A bridge is kept short:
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
  // How many marks a second of marking lays: the rate the levels' trails were made at.
  static constexpr float kMarksPerSecond = 60;
  // The most marks one frame lays; the game time of a longer frame beyond them is dropped.
  static constexpr int kMostMarksPerFrame = 8;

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
  void layMarks(int count, const std::array<Vec3, 2>& next);
  // The edge at `back` units along the wheel's forward axis from the contact P: left end, right end.
  std::array<Vec3, 2> edgeAt(Vec3 contact, float back) const;

  float skidAt = 0.0001f;
  // Until an edge has been recorded the trail has no near edge; the first mark then starts at the
  // contact itself instead of reaching back to the world origin.
  bool edgeRecorded_ = false;
  // Where the recorded edge lies along the wheel from the contact it was taken at (0 unmarked, -1
  // marked), so the wheel's travel since then can be told.
  float recordedBack_ = 0;
  // Game time spent marking since the last mark was laid.
  float markClock_ = 0;
};

}  // namespace furrow::game
