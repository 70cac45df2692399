#pragma once

namespace furrow {
// Registers the engine's own component types (UI, audio, animation, physics), once per process.
void registerEngineTypes();
}  // namespace furrow
