// OpenGL ES 3.0 for the renderer, and the few helpers every part of it uses.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace furrow::platform {

// Compiles and links a program from vertex and fragment source; 0 with the compiler's message in
// `error` on failure. Attribute locations are bound from `attributes` (index = location).
GLuint buildProgram(const char* vertex, const char* fragment, std::initializer_list<const char*> attributes,
                    std::string& error);

// A vertex buffer that keeps its GL storage and grows by doubling, so appending is a sub-upload.
class GrowingBuffer {
 public:
  explicit GrowingBuffer(GLenum target) : target_(target) {}
  ~GrowingBuffer();
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  // Makes room for `bytes`; true if the storage was made anew (its old contents are gone).
  bool reserve(size_t bytes);
  // Writes `bytes` at `offset` (within the reserved size).
  void write(size_t offset, const void* data, size_t bytes);
  GLuint id() const { return id_; }
  size_t capacity() const { return capacity_; }

 private:
  GLenum target_;
  GLuint id_ = 0;
  size_t capacity_ = 0;
};

}  // namespace furrow::platform
