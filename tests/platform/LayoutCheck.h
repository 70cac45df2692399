// What a player sees of a scene's UI, as rectangles on the screen, and the faults a layout can
// have: a text that does not fit its box, two things drawn over one another, something under the
// ad banner or outside the safe area. Texts are measured by their letters, laid out with the
// game's own font as the renderer lays them out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/font.h"
#include "engine/ui.h"

namespace furrow::test {

// The words a layout is checked in: English as designed, or the longest text of each key among the
// shipped languages (a made-up language that holds, for every key, its widest translation), at a
// text size.
struct Words {
  const char* name;
  bool longest;
  int textSize;  // percent
};
void PrintTo(const Words& w, std::ostream* os);
extern const Words kEnglish, kLongest[3];

// A screen the layouts are checked on: 16:9, a phone's 19.5:9 and 20:9, a tablet's 4:3, and two
// phones with a camera cut-out at the side and a home bar below (844x390 at 3 pixels a point and
// 915x412 at 2.6, with the browser's insets of 47, 47 and 21 points).
struct Shape {
  const char* name;
  Vec2 screen;
  Insets unsafe;
  Rect safe() const { return unsafe.inside(screen); }
};
void PrintTo(const Shape& s, std::ostream* os);
extern const Shape kShapes[6];

struct Shown {
  const GameObject* object = nullptr;
  Rect rect;  // where it shows: an image's rectangle, a text's letters
  Rect box;   // the object's own rectangle
  bool text = false;
  // A layer over the whole screen (a dimmer, a fade): drawn under what lies on it; an opaque one
  // hides what lies under it, which is then not shown.
  bool backdrop = false;
  float grown = 1;  // a text's size drawn against its designed size
};

class LayoutCheck {
 public:
  // Loads the game's font; `ready()` is false (with the reason) without it.
  LayoutCheck();
  bool ready() const { return font_.loaded(); }
  const std::string& whyNot() const { return error_; }

  // Shows the game in `words`: the longest texts are marked where they begin and end, so that a
  // text drawn with letters outside the marks did not come from the text table.
  void use(Engine& engine, const Words& words) const;

  // Everything the canvases of the active scene draw now, in drawing order, texts at the size the
  // renderer draws them (the player's text size, as far as the box holds it).
  std::vector<Shown> shown(Engine& engine) const;

  // The faults of what `shown` holds: texts outside their boxes, things over one another (a thing
  // and what it holds, or what holds it, may share their place), things under the banner or
  // outside the safe rectangle. One line each, naming both sides.
  std::vector<std::string> faults(const std::vector<Shown>& shown, const std::optional<Rect>& banner, Rect safe) const;
  // The texts shown with letters that are not the text table's (in the longest words only).
  std::vector<std::string> untabled(const std::vector<Shown>& shown) const;

 private:
  platform::Font font_;
  std::string error_;
};

bool overlap(Rect a, Rect b, float tolerance = 1);

}  // namespace furrow::test
