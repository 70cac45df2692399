// What a web page (and the browser test) can ask the running game, from JavaScript:
//   Module.ccall('furrow_page_scene', 'string')            the active scene's name
//   Module.ccall('furrow_page_object', 'string', ['string'], ['Canvas/Play'])
//   Module.ccall('furrow_page_tagged', 'string', ['string'], ['Player'])
//   Module.ccall('furrow_page_ad', 'string')                 {"showing":..,"closable":..,"close":[rect]}
//   Module.ccall('furrow_page_clock', 'string')              {"frames":..,"seconds":..}
// Each object answer is JSON: {"found":false}, or {"found":true,"active":..,"position":[x,y,z]} plus
// "rect":[left,top,width,height] in canvas pixels (origin top left) for a UI rectangle.
#pragma once

namespace furrow {
class Engine;
}
namespace furrow::platform {
class AdOverlay;
}

namespace furrow::platform {

// Answers the page's questions about this engine and ad overlay from now on (nullptr: no more answers).
void exposeToPage(Engine* engine, const AdOverlay* overlay);

}  // namespace furrow::platform
