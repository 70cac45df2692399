// The watch-ad dialogue: once per level a crash or the gauge's end offers a rewarded video. While
// the dialogue is up the game stands still. Watching lets the level go on with the gauge refilled
// and a vehicle that lies on its side set back on its wheels; giving up fails the level.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::content {

class SecondChance : public Component {
 public:
  static void describe(Type<SecondChance>& t);
  void onEnable() override;
  void Watch();
  void GiveUp();

 private:
  void close();
};

}  // namespace furrow::content
