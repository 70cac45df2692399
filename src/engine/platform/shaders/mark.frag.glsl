#version 300 es
// Wheel marks, drawn with the picture multiplied by this colour: twice the material's colour (and
// tread) where the mark is, as the world textures are detail about mid grey, blended by its alpha.
precision mediump float;
// Texture coordinates (up to a row's length of marks: beyond what half floats hold finely), then
// how clear of the fog.
in highp vec3 vMark;
uniform vec4 uTint;
#if TEXTURE == 2
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
  vec4 base = uTint;
#if TEXTURE == 2
  base *= texture(uTex, vMark.xy);
#endif
  fragColor = vec4(mix(vec3(1.0), base.rgb * 2.0, base.a * vMark.z), 1.0);
}
