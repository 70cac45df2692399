// The wheel marks of a scene as one growing vertex list per material. Marks are made and rarely
// (if ever) removed, so each frame's walk over the scene only appends the marks it has not seen. A
// mark that went away or was switched off makes its trail be built again from the marks before it
// (then the walk appends the rest): slow, but rare. A mark's corners are read when it is first seen.
//
// A wheel driving straight leaves a row of marks, each starting where the last one of that wheel
// ended and in line with it; such a row is drawn as one long quad (its texture repeating once per
// mark), so a long straight trail costs a few triangles rather than two per mark, whatever the
// order in which the wheels' marks arrive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/marks.h"
#include "engine/scene.h"

namespace furrow::platform {

class MarkTrails {
 public:
  // How far a mark may stray from the line of the quad it would lengthen, in metres.
  static constexpr float kInLine = 0.01f;

  // An edge by the exact bits of its two ends.
  struct Edge {
    std::array<uint32_t, 6> bits;
    bool operator==(const Edge&) const = default;
  };
  struct EdgeHash {
    size_t operator()(const Edge& e) const;
  };

  struct Trail {
    uint32_t material = 0;  // MarkQuad material number
    std::vector<const MarkQuad*> marks;
    std::vector<std::weak_ptr<char>> alive;             // each mark's liveness, to tell a new mark at a freed address
    std::vector<uint32_t> quadMarks;                    // how many marks each quad stands for
    std::vector<MarkVertex> vertices;                   // four per quad
    std::unordered_map<Edge, uint32_t, EdgeHash> ends;  // each quad's far edge, to be lengthened there
    size_t dirty = 0;                                   // quads from here on changed since the GPU got them
    size_t cursor = 0;                                  // marks matched in this frame's walk
    size_t valid = 0;                                   // marks before this place were alive when the walk began
    size_t quads() const { return quadMarks.size(); }
  };

  // A frame's walk: begin, then every active mark in scene order, then end.
  void begin();
  void add(const MarkQuad& q);
  void end();
  // The frame's marks of `scene`: when nothing happened to its marks since the last call but new
  // ones being added (the usual case: marks are only ever added, at the end), only the new ones are
  // read, so a frame costs the same however long the trails are. Otherwise it is the walk above.
  void sync(const Scene& scene);

  std::vector<Trail>& trails() { return trails_; }
  const std::vector<Trail>& trails() const { return trails_; }
  size_t markCount() const;
  size_t quadCount() const;
  // Marks appended in the last walk.
  size_t written() const { return written_; }

 private:
  void append(Trail& t, const MarkQuad& q);
  void rebuild(Trail& t, size_t keep);
  Trail& trailOf(uint32_t material);
  std::vector<Trail> trails_;
  // What the last sync saw of the scene's list of marks: which list, how far it had read, and the
  // list's counters then (with the enables of the marks it read since).
  uint64_t listId_ = 0;
  size_t listRead_ = 0;
  uint64_t enables_ = 0, disables_ = 0, removals_ = 0;
  std::vector<int> slot_;  // material number -> trail, -1 if none yet
  size_t written_ = 0;
};

}  // namespace furrow::platform
