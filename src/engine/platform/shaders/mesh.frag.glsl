#version 300 es
// Sun and sky-and-ground ambient light, the sun's shadow map, world-laid detail textures and
// distance fog in the horizon's colour. Variants: SHADOWS (0, 1: the shadow map), TEXTURE (0 none,
// 1 laid on in world space, 2 the vertices' own coordinates), LIT (0: the colour as it is), PAINTED
// (1: the wheel marks painted into a picture of this mesh, which multiplies its colour as a mark
// drawn over it would).
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec4 vColor;
#if LIT || TEXTURE == 1
in vec3 vNormal;
#endif
#if TEXTURE == 2
in vec2 vUv;
#endif
uniform vec4 uTint;
#if TEXTURE
uniform float uTexScale;
uniform sampler2D uTex;
#endif
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;

// How much sun reaches this point: 1 in the open, about 0 in full shadow. One filtered comparison
// (the driver compares the four nearest texels and blends them) gives an edge a texel soft; more
// taps for a softer edge cost a fifth of a software driver's whole frame. The map's own edge fades
// to open sun.
float sunlight(vec3 n) {
  vec3 p = vShadow;
  vec2 edge = abs(p.xy * 2.0 - 1.0);
  float out_ = smoothstep(0.85, 1.0, max(edge.x, edge.y));
  if (out_ >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(abs(dot(n, uTowardSun)), 0.0, 1.0);
  float z = p.z - uShadowBias * (1.0 + 3.0 * slope);
  return mix(texture(uShadowMap, vec3(p.xy, z)), 1.0, out_);
}
#endif
#if PAINTED
in vec2 vPainted;
uniform sampler2D uPainted;
#endif
out vec4 fragColor;

void main() {
#if LIT || TEXTURE == 1
  vec3 n = dot(vNormal, vNormal) > 1e-10 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
#endif
  vec4 base = vColor * uTint;
#if TEXTURE == 1
  vec3 a = abs(n);
  vec2 uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
  // World textures are detail around mid grey over the vertex colours; a second, much larger
  // sample of the same texture breaks up the tiling.
  vec3 detail = texture(uTex, uv * uTexScale).rgb * 2.0;
  float broad = texture(uTex, uv * uTexScale * 0.093 + 0.31).g * 2.0;
  base.rgb *= detail * (0.82 + 0.18 * broad);
#elif TEXTURE == 2
  base *= texture(uTex, vUv);
#endif
#if PAINTED
  base.rgb *= texture(uPainted, vPainted).rgb;
#endif
  vec3 rgb = base.rgb;
#if LIT
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float sun = max(dot(n, uTowardSun), 0.0);
#if SHADOWS
  rgb *= ambient + uSun * sun * (sun > 0.0 ? sunlight(n) : 1.0);
#else
  rgb *= ambient + uSun * sun;
#endif
#endif
  float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
}
