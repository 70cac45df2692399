#version 300 es
// The sun's shadow map: depth only, seen from the sun; one or more instances of a mesh (the static
// casters' batch reads the identity).
in vec3 aPosition;
in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
