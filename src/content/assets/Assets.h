// Every asset the game shows and plays, made in code: meshes, materials, sprites, sound clips and
// animation clips, each by the name the scenes use. docs/assets.md is the catalogue.
#pragma once

namespace furrow {
class Assets;
struct Image8;
}  // namespace furrow

namespace furrow::content::assets {

// Adds every asset to the store (a few milliseconds; nothing is read from disk).
void makeAll(Assets& out);

// The parts of makeAll, one per kind (and per family of meshes).
void makeVehicleMeshes(Assets& out);
void makeWorldMeshes(Assets& out);
void makeLandMeshes(Assets& out);
void makeCreatureMeshes(Assets& out);
void makeMaterials(Assets& out);
void makeSprites(Assets& out);
void makeSounds(Assets& out);
void makeAnimations(Assets& out);

// The game's icon, `size` pixels square, straight RGBA (the window's icon and the installed ones).
Image8 paintIcon(int size);

}  // namespace furrow::content::assets
