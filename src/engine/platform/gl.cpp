/*
 * Builds shader programs and textures, and keeps growable vertex storage, each held by an owning
 * handle so that failure paths free what they made. A program goes through compile twice and then
 * the link; the first step that fails puts GL's log in `error` and gives back an empty handle. The
 * texture helpers leave their texture bound to the active unit. GrowingBuffer is used in two
 * steps: reserve for room, then write into it.
 */
#include "engine/platform/gl.h"

#include <algorithm>
#include <vector>

namespace furrow::platform {

namespace {
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the ending zero and is 0 when there is no log. At least one zeroed char is
  // kept, so the result is then an empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram buildProgram(const char* vertex, const char* fragment, std::initializer_list<const char*> attributes,
                       std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return {};
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return {};
  }
  GlProgram program = GlProgram::make();
  GLuint p = program.get();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Locations take effect at the link, so they are bound before it. An empty name still uses up
  // its index: {"aPosition", "", "", "aUv"} puts aPosition at 0 and aUv at 3.
  GLuint location = 0;
  for (const char* a : attributes) {
    if (a && *a) glBindAttribLocation(p, location, a);
    ++location;
  }
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; they go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(p, true);
    return {};
  }
  return program;
}

GlTexture uploadTexture(const Image8& img, bool repeat) {
  GlTexture t = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (repeat) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Filtered within the nearest level, not between two: the detail textures are noise, where a
    // change of level does not show, and on a software driver reading two levels doubles the texture
    // work of every ground pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

GlTexture makeTarget(GLint format, GLsizei w, GLsizei h, GLenum pixelFormat, GLenum type) {
  GlTexture t = GlTexture::make();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, pixelFormat, type, nullptr);
  // The default minifying filter reads mipmaps, and with a single level the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

bool GrowingBuffer::reserve(size_t bytes) {
  if (id_ && bytes <= capacity_) return false;
  if (!id_) id_ = GlBuffer::make();
  // At least doubles, from a floor of 64 KiB: with 65536 held, asking for 70000 makes 131072, and
  // asking for 200000 makes exactly 200000. After true the caller must write its whole contents
  // again.
  capacity_ = std::max<size_t>({bytes, capacity_ * 2, size_t{64} * 1024});
  glBindBuffer(target_, id_.get());
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  return true;
}

void GrowingBuffer::write(size_t offset, const void* data, size_t bytes) {
  if (bytes == 0) return;
  glBindBuffer(target_, id_.get());
  glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace furrow::platform
