// Keeping game time running. The pause panel stops time (time scale 0) and several of its buttons
// leave the scene without resuming, so any scene that can be entered that way would wait forever on
// its delayed loads, which count scaled time. Every scene controller therefore calls
// ensureTimeRuns() when its scene starts.
#pragma once

namespace furrow {
class Host;
}

namespace furrow::game {

// Sets the global time scale to 1.
void ensureTimeRuns(Host& engine);

}  // namespace furrow::game
