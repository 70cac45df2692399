/*
 * Carries one action from a press on its row to keys stored for the player. Listen opens a listen
 * on the shared input and keeps its ticket; update asks after that ticket each frame, hands a
 * heard key to take, and with no listen open redraws the row when its keys or the language differ
 * from what show last noted. take and Reset both change the settings first and then the input, so
 * the two hold the same keys.
 */
#include "content/controls/KeyBindingButton.h"

#include <algorithm>

#include "content/controls/Actions.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/keys.h"
#include "engine/settings.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/audio/AudioScript.h"
#include "game/state/Lookup.h"

namespace furrow::content {

namespace {
void click(Component& c) {
  if (GameObject* camera = c.scene().find("Main Camera"))
    if (auto* audio = camera->getComponent<game::AudioScript>()) audio->playButtonClickSound();
}
}  // namespace

void KeyBindingButton::describe(Type<KeyBindingButton>& t) {
  t.field("action", &KeyBindingButton::action)
      .field("label", &KeyBindingButton::label)
      .method("Listen", &KeyBindingButton::Listen);
}

void KeyBindingButton::start() {
  const ActionBinding* b = engine().input().binding(action);
  // A wrong action is only reported: the row still shows, and Listen ignores presses on it.
  if (!b || !b->playerMay) game::reportMissing(*this, "'" + action + "' is not an action a player may bind");
  show();
}

void KeyBindingButton::Listen() {
  const ActionBinding* b = engine().input().binding(action);
  if (!b || !b->playerMay) return;
  click(*this);
  ticket_ = engine().input().listen();
  if (label) label->show("keys.listening", {actionText(engine().texts(), action)});
}

void KeyBindingButton::update() {
  Input& in = engine().input();
  if (ticket_) {
    if (std::string key = in.heard(ticket_); !key.empty()) {
      ticket_ = 0;
      if (key != "Escape") take(key);
      show();
    } else if (in.listeningFor() != ticket_) {
      ticket_ = 0;  // another row listens now
      show();
    }
    return;
  }
  // The keys may change elsewhere (another row took one of these, the keys reset, a language).
  if (keysText(engine().texts(), in.keysOf(action)) != shownKeys_ || engine().texts().changes() != shownLanguage_)
    show();
}

void KeyBindingButton::onDisable() {
  // Stops the listen only while it is still this row's; otherwise hiding this row would cancel one
  // that another row has begun.
  if (ticket_ && engine().input().listeningFor() == ticket_) engine().input().stopListening();
  ticket_ = 0;
}

void KeyBindingButton::take(const std::string& key) {
  Input& in = engine().input();
  PlayerKeys keys = engine().settings().keys;
  const bool pad = isPadButtonName(key);
  // The other kind of key stays; this kind is the one pressed.
  std::vector<std::string> mine;
  for (const std::string& k : in.keysOf(action))
    if (isPadButtonName(k) != pad) mine.push_back(k);
  mine.push_back(key);
  keys[action] = mine;
  for (const ActionBinding& b : in.bindings()) {
    // Actions the player may not bind keep their keys, even when one of them is the key just
    // pressed.
    if (!b.playerMay || b.action == action) continue;
    std::vector<std::string> theirs = in.keysOf(b.action);
    // Only an action that had the key gets a new entry. If it was the action's only key, an empty
    // list is stored.
    if (std::erase(theirs, key) > 0) keys[b.action] = theirs;
  }
  engine().settings().keys = std::move(keys);
  in.setPlayerKeys(engine().settings().keys);  // at once, for the row to say so this frame
}

void KeyBindingButton::show() {
  const TextTable& texts = engine().texts();
  // Noted for update to compare with; without this it would redraw the row every frame.
  shownKeys_ = keysText(texts, engine().input().keysOf(action));
  shownLanguage_ = texts.changes();
  if (label) label->show("keys.row", {actionText(texts, action), shownKeys_});
}

void ResetKeys::describe(Type<ResetKeys>& t) { t.method("Reset", &ResetKeys::Reset); }

void ResetKeys::Reset() {
  click(*this);
  engine().settings().keys.clear();
  engine().input().setPlayerKeys({});
}

}  // namespace furrow::content
