#version 300 es
// Wheel marks. A mark darkens what it lies on, like the world's detail textures: the ground under
// it is already lit, shadowed and fogged, and the mark multiplies it (see mark.frag), so a mark
// needs no light or shadow of its own; only its fade into the fog is worked out, once per corner.
// Marks cover much of a worked field, so every per-pixel step counts.
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
// One varying, not two: on a software driver each one costs set-up work for every triangle, and a
// long trail is many small triangles.
out vec3 vMark;  // texture coordinates, then 1 near and 0 in full fog
void main() {
  vMark = vec3(aUv, 1.0 - clamp((distance(aPosition, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
