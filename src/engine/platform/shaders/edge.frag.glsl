#version 300 es
// Smooths the stair steps of geometry edges in the world's picture: where the brightness of the
// four diagonal neighbours says an edge crosses the pixel, the pixel is blended along the edge
// (never across it) from filtered reads; where the contrast is low (flat colour, fine texture
// detail) the pixel stays as it is, so nothing is blurred. No branches: a software driver would
// run both sides anyway.
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the picture, in its coordinates
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 m = texelFetch(uScene, at, 0).rgb;
  float lm = luma(m);
  float nw = luma(texelFetch(uScene, at + ivec2(-1, 1), 0).rgb);
  float ne = luma(texelFetch(uScene, at + ivec2(1, 1), 0).rgb);
  float sw = luma(texelFetch(uScene, at + ivec2(-1, -1), 0).rgb);
  float se = luma(texelFetch(uScene, at + ivec2(1, -1), 0).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  // The edge's direction: across the brightness gradient of the diagonals.
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 inner = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
  vec3 outer = inner * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lOuter = luma(outer);
  vec3 smoothed = (lOuter < lo || lOuter > hi) ? inner : outer;
  // Only where there is an edge worth smoothing.
  float edge = step(max(1.0 / 24.0, hi * 0.125), hi - lo);
  fragColor = vec4(mix(m, smoothed, edge), 1.0);
}
