/*
 * start() launches a routine that hands its load to update() through `async`; update() idles while
 * that is null, then drives both the bar and the scene switch from it.
 */
#include "game/menus/FillingBaar.h"

#include "engine/host.h"
#include "game/state/GameTime.h"
#include "game/state/Lookup.h"
#include "game/state/Progress.h"

namespace furrow::game {

void FillingBaar::describe(Type<FillingBaar>& t) { t.field("LoadingBar", &FillingBaar::LoadingBar); }

void FillingBaar::start() {
  // The load starts after a wait in game time, which must be running.
  ensureTimeRuns(engine());
  if (!LoadingBar)
    reportMissing(*this, "'LoadingBar' is not set, so no progress is shown and the load is never switched to");
  startRoutine(startLoad());
}

Routine FillingBaar::startLoad() {
  co_await seconds(0.1);
  async = engine().loadSceneAsync(scenes::GamePlay);
  if (async) async->allowSceneActivation = false;
}

void FillingBaar::update() {
  // A missing bar returns here too, before the switch is allowed, hence the report in start().
  if (!LoadingBar || !async) return;
  LoadingBar->setFillAmount(async->progress());
  if (async->loaded()) async->allowSceneActivation = true;
}

}  // namespace furrow::game
