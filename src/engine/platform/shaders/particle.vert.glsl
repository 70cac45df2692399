#version 300 es
// One particle per instance: a square facing the camera, corners from the vertex number.
in vec3 aCentre;
in float aSize;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 world = aCentre + (uRight * vCorner.x + uUp * vCorner.y) * (aSize * 0.5);
  float fog = clamp((distance(world, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vColor = vec4(mix(aColor.rgb, uFogColor, fog), aColor.a);
  gl_Position = uViewProj * vec4(world, 1.0);
}
