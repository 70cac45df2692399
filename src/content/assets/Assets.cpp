#include "content/assets/Assets.h"

#include "engine/assets.h"

namespace furrow::content::assets {

void makeMaterials(Assets& out) {
  // Meshes carry their colours per vertex; a material's colour multiplies them. The surface
  // materials are therefore white and only name the kind of surface; marks, glass and water, which
  // have no vertex colours of their own (or want to be see-through), carry theirs here.
  out.addMaterial("default", Material{Color{1, 1, 1, 1}, "", false, false});
  out.addMaterial("soil", Material{Color{1, 1, 1, 1}, "", false, false});
  out.addMaterial("grass", Material{Color{1, 1, 1, 1}, "ground", false, false});
  out.addMaterial("road", Material{Color{1, 1, 1, 1}, "road", false, false});
  // The neighbours' fields: rows in the soil under the stage's colour.
  out.addMaterial("farmland", Material{Color{1, 1, 1, 1}, "field", false, false});
  // Crawler tracks: the link pattern along the track's own coordinates, which scroll as it runs.
  out.addMaterial("track", Material{Color{1, 1, 1, 1}, "track", false, false});
  out.addMaterial("mark", Material{Color{0.16f, 0.11f, 0.07f, 0.55f}, "", true, false});
  // The lines an implement leaves in a field (WorkedGround), marks at mid grey: their texture's
  // own colours darken the soil.
  out.addMaterial("furrows", Material{Color{0.5f, 0.5f, 0.5f, 1}, "furrows", true, false});
  out.addMaterial("seed_rows", Material{Color{0.5f, 0.5f, 0.5f, 1}, "seed_rows", true, false});
  out.addMaterial("glass", Material{Color{0.75f, 0.88f, 0.95f, 0.35f}, "", true, false});
  out.addMaterial("water", Material{Color{0.35f, 0.6f, 0.9f, 0.6f}, "", true, false});
  out.addMaterial("overlay", Material{Color{1, 1, 1, 1}, "", true, true});
}

void makeAll(Assets& out) {
  makeMaterials(out);
  // Where nothing draws them the meshes are made again only if something asks for one (a mesh
  // collider); a headless run of the game never does, and keeps none of their vertices.
  for (void (*group)(Assets&) : {makeVehicleMeshes, makeWorldMeshes, makeLandMeshes, makeCreatureMeshes})
    if (out.drawn())
      group(out);
    else
      out.addMeshesOnDemand(group);
  makeSprites(out);
  makeSounds(out);
  makeAnimations(out);
}

}  // namespace furrow::content::assets
