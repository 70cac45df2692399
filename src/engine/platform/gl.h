// OpenGL ES 3.0 for the renderer, and the few helpers every part of it uses.
#pragma once

#include <string>
#include <utility>

#include <GLES3/gl3.h>

#include "engine/assets.h"

namespace furrow::platform {

// How many GL objects the handles below own, all kinds together (a test can see that every one
// went), and whether the context that made them is gone: after a lost context (a phone's browser
// under memory pressure) its objects went with it, so handles let go of their names without
// deleting them.
struct GlNames {
  static inline long alive = 0;
  static inline bool contextGone = false;
};

// A GL object's name, owned: deleted when the handle goes or is given another, moved but never
// copied, so no GL object outlives its owner or is deleted twice. `Kind` says how to make and
// delete one. Handles must go while the context that made them is current (an empty one never
// calls GL).
template <class Kind>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint id) : id_(id) { GlNames::alive += id_ != 0; }
  ~GlName() { reset(); }
  GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GlName& operator=(GlName&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  // A new object of this kind.
  static GlName make() { return GlName(Kind::create()); }
  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset(GLuint id = 0) {
    if (id_ == id) return;
    if (id_) {
      if (!GlNames::contextGone) Kind::destroy(id_);
      --GlNames::alive;
    }
    GlNames::alive += id != 0;
    id_ = id;
  }

 private:
  GLuint id_ = 0;
};

namespace gl_kind {
struct Buffer {
  static GLuint create() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArray {
  static GLuint create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct Texture {
  static GLuint create() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};
struct Framebuffer {
  static GLuint create() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct Renderbuffer {
  static GLuint create() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct Program {
  static GLuint create() { return glCreateProgram(); }
  static void destroy(GLuint id) { glDeleteProgram(id); }
};
}  // namespace gl_kind

using GlBuffer = GlName<gl_kind::Buffer>;
using GlVertexArray = GlName<gl_kind::VertexArray>;
using GlTexture = GlName<gl_kind::Texture>;
using GlFramebuffer = GlName<gl_kind::Framebuffer>;
using GlRenderbuffer = GlName<gl_kind::Renderbuffer>;
using GlProgram = GlName<gl_kind::Program>;

// Compiles and links a program from vertex and fragment source; 0 with the compiler's message in
// `error` on failure. Attribute locations are bound from `attributes` (index = location; an empty
// name leaves that location unbound).
GlProgram buildProgram(const char* vertex, const char* fragment, std::initializer_list<const char*> attributes,
                       std::string& error);

// A texture made from an image: repeating (mipmapped, for the world's textures) or clamped at its edges.
GlTexture uploadTexture(const Image8& img, bool repeat);

// A texture the renderer draws into and reads back (the world's picture, the shadow map), filtered
// and clamped at its edges, left bound.
GlTexture makeTarget(GLint format, GLsizei w, GLsizei h, GLenum pixelFormat, GLenum type);

// A vertex buffer that keeps its GL storage and grows by doubling, so appending is a sub-upload.
class GrowingBuffer {
 public:
  explicit GrowingBuffer(GLenum target) : target_(target) {}
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  // Makes room for `bytes`; true if the storage was made anew (its old contents are gone).
  bool reserve(size_t bytes);
  // Writes `bytes` at `offset` (within the reserved size).
  void write(size_t offset, const void* data, size_t bytes);
  GLuint id() const { return id_.get(); }
  size_t capacity() const { return capacity_; }
  // Lets go of the storage (the next reserve makes it anew).
  void drop() {
    id_.reset();
    capacity_ = 0;
  }

 private:
  GLenum target_;
  GlBuffer id_;
  size_t capacity_ = 0;
};

}  // namespace furrow::platform
