// What a web page (and the browser test) can ask the running game, from JavaScript:
//   Module.ccall('furrow_page_scene', 'string')            the active scene's name
//   Module.ccall('furrow_page_object', 'string', ['string'], ['Canvas/Play'])
//   Module.ccall('furrow_page_tagged', 'string', ['string'], ['Player'])
//   Module.ccall('furrow_page_ad', 'string')                 {"showing":..,"closable":..,"close":[rect]}
//   Module.ccall('furrow_page_controls', 'string')           {"safe":[rect],"controls":[{"name":..,"rect":[rect]}]}
//                                                            the safe area and every control a finger reaches
//   Module.ccall('furrow_page_clock', 'string')              {"frames":..,"seconds":..,"gameSeconds":..}
// and tell it:
//   Module.ccall('furrow_page_storage_problem', null, ['string'], [reason])
// the browser's storage behind the data folder failed (IndexedDB cannot be opened, a write-back
// failed, another tab holds the progress): the main menu tells the player, in the words of
// `reason`, that progress is not being saved; '' when it works again. It may be called before the
// game has started: the reason is kept until it has.
//   Module.ccall('furrow_page_context_lost')                 the canvas's WebGL context is gone
//   Module.ccall('furrow_page_context_restored')             it is back (empty: everything made again)
//   Module.ccall('furrow_page_tilt', null, ['number', 'number', 'number', 'number'], [x, y, z, flipped])
// a reading of the device's tilt (gravity in the device's axes, m/s²), which steers while tilt
// steering is on;
//   Module.ccall('furrow_page_device', null, ['number', 'number'], [canTilt, touchOnly])
// the device can be tilted (before any reading), and it has a touch screen and no mouse.
// Each object answer is JSON: {"found":false}, or {"found":true,"active":..,"position":[x,y,z],
// "rotation":[x,y,z]} (degrees) plus "rect":[left,top,width,height] in canvas pixels (origin top left) for a UI
// rectangle, and "text" for an object that shows one.
#pragma once

#include <functional>

#include "engine/ui.h"

namespace furrow {
class Engine;
}
namespace furrow::platform {
class AdOverlay;
}

namespace furrow::platform {

// Answers the page's questions about this engine and ad overlay from now on (nullptr: no more answers).
void exposeToPage(Engine* engine, const AdOverlay* overlay);

// What the game does when the page says its WebGL context is lost, and when it is back (empty
// functions: nothing).
void onPageContext(std::function<void()> lost, std::function<void()> restored);

// The screen's unsafe strips as the page's env(safe-area-inset-*) gives them, in CSS pixels.
Insets pageSafeArea();

}  // namespace furrow::platform
