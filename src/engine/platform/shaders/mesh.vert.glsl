#version 300 es
// Lit meshes: world position, normal and colour for the fragment stage, and the position in the
// sun's shadow map. Built in variants (SHADOWS, TEXTURE, LIT, PAINTED, set before this text): a software
// driver runs both sides of every branch, so what a draw does not use is left out, not skipped.
// Each draw is of one or more instances of a mesh; the instance gives its model and normal
// matrices (static batches and blob shadows leave the arrays off and read the identity).
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
in mat4 aModel;
in mat3 aNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
#if LIT || TEXTURE == 1
out vec3 vNormal;
#endif
#if TEXTURE == 2
uniform vec2 uTexOffset;  // the renderer's texture offset (a scrolling track)
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uShadowViewProj;
out vec3 vShadow;
#endif
#if PAINTED
uniform mat4 uPaintedFromWorld;  // the world to the painted marks' picture (x, y in 0..1)
out vec2 vPainted;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
#if LIT || TEXTURE == 1
  vNormal = aNormalMatrix * aNormal;
#endif
#if TEXTURE == 2
  vUv = aUv + uTexOffset;
#endif
#if SHADOWS
  vShadow = (uShadowViewProj * world).xyz * 0.5 + 0.5;  // an orthographic light: w is 1
#endif
#if PAINTED
  vPainted = (uPaintedFromWorld * world).xy;
#endif
  gl_Position = uViewProj * world;
}
