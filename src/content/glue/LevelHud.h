// The level's own lines on the HUD: the objective panel's second line saying what the play asks,
// the field-work bar's percentage, the crop count, and images kept only in the levels that use them.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace furrow::game {
class Farming;
}

namespace furrow::content {

// Shows the text of the entry of `texts` (keys of the text table) for the level being played
// (index = level - 1).
class LevelHint : public Component {
 public:
  std::vector<std::string> texts;
  static void describe(Type<LevelHint>& t);
  void start() override;
};

// Shows the progress of the field at work (the active field whose bar is `bar`) as a whole
// percentage on its object's text; 0 % while no field is at work.
class FillPercent : public Component {
 public:
  Weak<Image> bar;
  static void describe(Type<FillPercent>& t);
  void update() override;

 private:
  game::Farming* field();

  int shown_ = -1;
  Weak<game::Farming> field_;
};

// Shows the crops picked against the crops needed, "N / 241".
class CropCount : public Component {
 public:
  int needed = 241;
  static void describe(Type<CropCount>& t);
  void update() override;

 private:
  int shown_ = -1;
};

// Hides the images of its object and its descendants outside the levels listed. The objects stay
// active, so rules that look them up by name still find them.
class ImagesInLevels : public Component {
 public:
  std::vector<int> levels;
  static void describe(Type<ImagesInLevels>& t);
  void start() override;
};

}  // namespace furrow::content
