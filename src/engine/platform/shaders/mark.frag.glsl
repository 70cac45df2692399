#version 300 es
// Wheel marks, drawn with the picture multiplied by this colour: twice the material's colour (and
// tread) where the mark is, as the world textures are detail about mid grey, blended by its alpha.
precision mediump float;
in float vClear;
uniform vec4 uTint;
#if TEXTURE == 2
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
  vec4 base = uTint;
#if TEXTURE == 2
  base *= texture(uTex, vUv);
#endif
  fragColor = vec4(mix(vec3(1.0), base.rgb * 2.0, base.a * vClear), 1.0);
}
