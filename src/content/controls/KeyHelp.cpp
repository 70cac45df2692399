#include "content/controls/KeyHelp.h"

#include <vector>

#include "content/controls/Actions.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/keys.h"
#include "engine/texts.h"
#include "engine/ui.h"

namespace furrow::content {

namespace {
// A no-break space keeps a key on one line with what it does.
constexpr const char* kTogether = "\u00a0";
constexpr const char* kApart = "   ";
// The actions the list names after the four that drive, in the order a player meets them.
const char* const kListed[] = {"Brake", "Work", "Tool", "Horn", "Camera"};
// The controller's line is full; its Start is printed "Start" on the pad itself.
const char* const kKeysAlone[] = {"Pause"};
}  // namespace

void KeyHelp::describe(Type<KeyHelp>& t) { t.field("touch", &KeyHelp::touch); }

// One device's keys: the first of each action's that the device has.
std::string KeyHelp::compose(bool controller) const {
  const Input& in = engine().input();
  const TextTable& texts = engine().texts();
  // The shortest of an action's keys on this device ("W" rather than "Up arrow").
  auto first = [&](const char* action) {
    std::string best;
    for (const std::string& k : in.keysOf(action))
      if (isPadButtonName(k) == controller)
        if (std::string shown = keyText(texts, k, true); best.empty() || shown.size() < best.size()) best = shown;
    return best;
  };
  std::string out;
  auto add = [&](const std::string& keys, const std::string& what) {
    if (!keys.empty()) out += (out.empty() ? "" : kApart) + keys + kTogether + what;
  };
  if (controller) {
    out = texts.text("help.sticks");
  } else {
    std::string drive;
    for (const char* a : {"Drive", "Left", "Reverse", "Right"})
      if (std::string k = first(a); !k.empty()) drive += (drive.empty() ? "" : kTogether) + k;
    add(drive, texts.text("help.drive"));
  }
  for (const char* a : kListed) add(first(a), actionText(texts, a));
  if (!controller)
    for (const char* a : kKeysAlone) add(first(a), actionText(texts, a));
  return texts.text(controller ? "help.controller" : "help.keys", {out});
}

void KeyHelp::show() {
  auto* text = getComponent<Text>();
  shownTouch_ = engine().input().touchOnly && !touch.empty();
  shownLanguage_ = engine().texts().changes();
  if (shownTouch_) {
    shown_.clear();
    if (text) text->show(touch);
    return;
  }
  const std::string keys = compose(false), pad = compose(true);
  shown_ = keys + pad;
  if (text) text->show("help.lines", {keys, pad, engine().texts().text("help.menus")});
}

void KeyHelp::update() {
  // The keys may have changed in the settings, or the language, or the page found it has only a
  // touch screen: the words are rebuilt when they did.
  const bool touchNow = engine().input().touchOnly && !touch.empty();
  if (touchNow != shownTouch_ || engine().texts().changes() != shownLanguage_ ||
      (!touchNow && compose(false) + compose(true) != shown_))
    show();
}

}  // namespace furrow::content
