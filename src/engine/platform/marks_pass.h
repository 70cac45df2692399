// The wheel marks (MarkQuad): each material's trail kept on the GPU, only new marks sent, drawn in
// at most three draw calls per material; the marks lying wholly over a mesh that takes them are
// painted into it instead (mark_canvases.h). A mark darkens what it lies on: the picture under it
// (already lit, shadowed and fogged) times twice the mark's colour, each pixel taking one mark.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/platform/gl.h"
#include "engine/platform/mark_canvases.h"
#include "engine/platform/mark_trails.h"
#include "engine/platform/render_frame.h"

namespace furrow::platform {

class RenderContext;

class MarksPass {
 public:
  MarksPass();
  void makeGl(RenderContext& ctx) { canvases_.makeGl(ctx); }
  // Lets go of every GL object; the trails are read from the scene, sent and painted again.
  void dropGl();
  // Before a picture: the canvases laid out, the scene's marks read, what is new sent and painted.
  void prepare(RenderContext& ctx, Scene& scene);
  void draw(RenderContext& ctx, const View& view);

  const MarkCanvases& canvases() const { return canvases_; }
  const MarkTrails& trails() const { return trails_; }

 private:
  // A trail's sets of quads (fine, then coarser for further away) on the GPU.
  struct TrailGpu {
    struct Set {
      GlVertexArray vao;
      std::unique_ptr<GrowingBuffer> vbo;
    };
    std::array<Set, MarkTrails::kSets> sets;
  };
  // One draw of marks: a trail's quads of one set, a stretch of indices_.
  struct Draw {
    size_t trail, set;
    size_t first, count;
  };
  void startTrails();
  void send();
  // The quads of the blocks of marks that can be seen, each block from the coarsest set fine enough
  // at its distance, as one draw per trail and set.
  void chooseQuads(const View& v);

  MarkTrails trails_;
  MarkCanvases canvases_;
  std::vector<TrailGpu> gpu_;
  GrowingBuffer indexBuffer_{GL_ELEMENT_ARRAY_BUFFER};  // the quads of the blocks in view, each picture
  std::vector<uint32_t> indices_;
  std::vector<uint8_t> blockSets_;  // for each block of a trail, the set it is drawn from
  std::vector<Draw> draws_;         // kept from picture to picture, so that a frame allocates nothing
};

}  // namespace furrow::platform
