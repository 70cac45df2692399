#version 300 es
// Lit meshes and wheel marks: world position, normal and colour for the fragment stage, and the
// position in the sun's shadow map.
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv;
  vShadow = (uShadowViewProj * world).xyz * 0.5 + 0.5;  // an orthographic light: w is 1
  gl_Position = uViewProj * world;
}
