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
  c += uSun * (pow(s, 600.0) * 0.9 + pow(s, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
