#version 300 es
// One triangle over the whole screen, on the far plane: drawn only where nothing else was.
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The way from the eye to this point of the far plane, times the point's w: that is linear across
  // the screen, so it is worked out at the corners and the fragment stage only normalises it.
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz - uEye * far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
