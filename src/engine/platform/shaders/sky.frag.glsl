#version 300 es
// The sky: horizon colour (the fog's) up to the zenith, a little darker below the horizon, and the
// sun's disc and glow in the direction the light comes from.
precision highp float;
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uTowardSun;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float up = dir.y;
  vec3 c = up > 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uHorizon * 0.82, min(-up * 5.0, 1.0));
  float s = max(dot(dir, uTowardSun), 0.0);
  // s to the 12th and the 600th by squaring (600 = 512 + 64 + 16 + 8): on a software driver each
  // pow is an exp and a log at every sky pixel.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  c += uSun * (s512 * s64 * s16 * s8 * 0.9 + s8 * s4 * 0.12);
  fragColor = vec4(c, 1.0);
}
