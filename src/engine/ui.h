// The UI model: canvases that scale a reference resolution to the screen, rectangles with anchors,
// pivot and size, images, buttons and texts, and the pointer dispatch. Canvas units have the origin
// at the bottom left and y up.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace furrow {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 scales by width, 1 by height
  int sortOrder = 0;
  static void describe(Type<Canvas>& t);
  // Screen pixels per canvas unit, for a screen of this size: the reference resolution scaled to
  // the screen's safe area (UiSystem::safeArea), so that a layout fits inside it.
  float scaleFor(Vec2 screen) const;
  // An enabled canvas is known to the UI system, so that finding the canvases needs no walk over
  // every object of the scene (a long wheel-mark trail makes that walk slow).
  void onEnable() override;
  void onDisable() override;
};

struct Rect {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The strips along the screen's edges that a phone's rounded corners, camera cut-out or home bar
// cover, in screen pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
  // The rectangle of `screen` inside the strips.
  Rect inside(Vec2 screen) const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  // A rectangle is laid out in its parent's, cut to the screen's safe area; a layer meant to cover
  // the whole screen (a dimmer, a fade) ignores the safe area, and what it holds keeps to it again.
  bool ignoreSafeArea = false;
  static void describe(Type<RectTransform>& t);
  // The rectangle in screen pixels (origin bottom left), with the object's scale about the pivot.
  Rect screenRect(Vec2 screen) const;
  // The same, given the rectangle it is laid out in (its parent's, or the whole screen), its
  // canvas's scale and the screen's safe area: for a walk down a tree of rectangles that works
  // each out once.
  Rect rectWithin(Rect parent, float scale, const Rect& safe) const;
  // The canvas this rectangle belongs to, or null.
  Canvas* canvas() const;
};

// A component that may refuse a hit on its object's image (the alpha mask of a button).
class HitFilter {
 public:
  virtual ~HitFilter() = default;
  // `uv` is the hit's place in the image rectangle, 0..1 from the bottom left.
  virtual bool acceptsHit(Vec2 uv) = 0;
};

class Image : public Component {
 public:
  std::string sprite;  // asset name; empty draws a plain rectangle in `color`
  // What a button's image shows while the button is held down (a pedal pushed in); empty shows
  // `sprite` darkened.
  std::string pressedSprite;
  Color color;
  bool raycastTarget = true;
  enum class Fill { None, Horizontal, Vertical, Radial } fillMethod = Fill::None;
  static void describe(Type<Image>& t);
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v);  // kept within 0..1
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }

 private:
  float fillAmount_ = 1;
};

class Text : public Component {
 public:
  std::string text;  // what is shown; set from `key` when the text names one
  // A key of the text table: the text shown is the table's, in the language the player reads, and
  // changes with it. Texts without letters (a clock, a count, "<") need none.
  std::string key;
  std::vector<std::string> args;  // the values for the table text's places "{0}", "{1}" ...
  int fontSize = 32;
  Color color{0, 0, 0, 1};
  enum class Align { Left, Center, Right } alignment = Align::Center;
  static void describe(Type<Text>& t);
  // Shows the table's text for `key` with `args` in its places, now and after a change of language.
  void show(std::string key, std::vector<std::string> args = {});
  // Shows a text without letters (a count, a clock), the same in every language; empty shows none.
  void showPlain(std::string plain);
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;    // pointer pressed and released on the button
  std::vector<Binding> onPress;    // pointer went down on it (held buttons)
  std::vector<Binding> onRelease;  // the pointer that pressed it went up
  // A held button a player may rather switch: with held buttons toggled (the UI's toggleHeld), a
  // press holds it down and the next press lets it go.
  bool latches = false;
  static void describe(Type<Button>& t);
  bool pressed() const { return pressed_; }
  // The pointer that pressed the button last (-1 for a key or a call), for controls that follow it.
  int pointerId() const { return pointerId_; }
  // Runs the bindings as the UI does: used by the pointer dispatch.
  void press(int pointer = -1);
  void release(bool click);

 private:
  bool pressed_ = false;
  int pointerId_ = -1;
};

// A control on a button's object that the focus keys can set as well as a finger can drag it (a
// slider): while its button has the focus, the menu's left and right moves step it, and its
// button's release bindings run as when a finger lets go. Such a button counts as a menu control, not a
// held one, so a screen with sliders still takes the focus keys.
class FocusAdjustable : public Component {
 public:
  virtual void adjust(int direction) = 0;  // -1 left, +1 right
};

// Actions (engine/input.h) that work the button on the same object as a finger does: the action's
// press presses it and its release clicks it, when a finger at the button's centre would reach it
// (active, interactable, not covered). Of several buttons with one action, the topmost takes it.
class KeyShortcut : public Component {
 public:
  std::vector<std::string> actions;  // "Horn", "Pause", "MenuPress", ...
  static void describe(Type<KeyShortcut>& t);
};

// A control on screen that turns what the player does with it into input during the frame's
// input phase, after the pointers and keys have been dispatched: what it gives reaches the
// vehicle in the same frame's fixed steps, as the keys do. A control that overrides `onEnable` or
// `onDisable` calls these first.
class ScreenControl : public Component {
 public:
  virtual void poll(class Input& input, float unscaledSeconds) = 0;
  void onEnable() override;
  void onDisable() override;
};

// The menu moves the focus takes: the game's table binds keys to them.
namespace menu {
inline constexpr const char* kUp = "MenuUp";
inline constexpr const char* kDown = "MenuDown";
inline constexpr const char* kLeft = "MenuLeft";
inline constexpr const char* kRight = "MenuRight";
inline constexpr const char* kNext = "MenuNext";          // the next button in reading order
inline constexpr const char* kPrevious = "MenuPrevious";  // the one before
inline constexpr const char* kPress = "MenuPress";        // works the focused button
}  // namespace menu

// Pointer dispatch for the active scene: the topmost enabled image under the pointer that accepts
// the hit takes it; the nearest button at or above it gets the press.
class UiSystem {
 public:
  void setScreen(Vec2 pixels) { screen_ = pixels; }
  Vec2 screen() const { return screen_; }
  // The player's text size: 1 as designed, 1.25 or 1.5 larger. A text grows as far as its box holds
  // it (the renderer fits it), never below its own size.
  float textScale() const { return textScale_; }
  void setTextScale(float k) { textScale_ = k; }
  // The screen's unsafe strips (a notch, rounded corners, a home bar): every layout keeps inside
  // them; only full-screen layers reach under them.
  const Insets& safeArea() const { return safeArea_; }
  void setSafeArea(const Insets& insets) { safeArea_ = insets; }
  // Dispatches this frame's pointer events in order.
  void dispatch(class Scene& scene, const std::vector<struct PointerEvent>& events);
  // The image that a pointer at this screen position would hit, or null.
  Image* hitTest(Scene& scene, Vec2 screenPos) const;
  // Images of the scene in drawing order (later ones on top), for the renderer and the hit test.
  std::vector<Image*> drawOrder(Scene& scene) const;
  void forgetPresses() {
    pressed_.clear();
    actionPressed_.clear();
    latched_.clear();
  }
  // Held buttons that latch are switched by each press instead of held (the settings' held
  // buttons toggled); turning it off lets go of those switched on.
  void setToggleHeld(bool on);
  bool toggleHeld() const { return toggleHeld_; }
  // This frame's pressed and released actions: those of `KeyShortcut`s, and the menu moves (move
  // the focus, or work the focused button). Buttons an action works are traced as clicks, with
  // the key that pressed it.
  void dispatchActions(class Engine& engine, Scene& scene, const class Input& input);
  // The screen controls of the scene turn this frame's input into theirs.
  void pollControls(Scene& scene, class Input& input, float unscaledSeconds);
  // The button that the menu moves work, while the screen is a menu (no held control on it).
  Button* focused() const { return focused_.get(); }
  void setFocus(Button* b) { focused_ = b; }
  // Buttons the focus may go to, in reading order (top row first, left to right): reachable
  // click buttons, none if a held control (pedal, joystick) is on the screen, for there the keys
  // drive.
  std::vector<Button*> focusable(Scene& scene) const;
  // True when a finger at the button's centre would press it.
  bool reachable(Scene& scene, Button* b) const;
  // Canvases and screen controls report their enabling and disabling here.
  void canvasEnabled(Canvas* c);
  void canvasDisabled(Canvas* c);
  void controlEnabled(ScreenControl* c);
  void controlDisabled(ScreenControl* c);

 private:
  struct ActionPress {
    std::string action, key;
    Weak<Button> button;
  };
  void moveFocus(Scene& scene, const std::string& action);
  // Presses a latching button, or lets it go if it was latched; false for a button that does not
  // latch now.
  bool toggle(Button* b, int pointer);
  void dropGoneLatches();
  Vec2 screen_{1280, 720};
  float textScale_ = 1;
  Insets safeArea_;
  std::vector<Canvas*> canvases_;         // enabled on active objects, of any scene
  std::vector<ScreenControl*> controls_;  // likewise
  std::vector<std::pair<int, Weak<Button>>> pressed_;
  std::vector<ActionPress> actionPressed_;
  std::vector<Weak<Button>> latched_;
  bool toggleHeld_ = false;
  Weak<Button> focused_;
};

}  // namespace furrow
