#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// A full-screen pass.
uniform mat4 worldViewProjection;
IN vec3 aPosition;
IN vec2 aTexCoord0;
OUT vec2 vUv;

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    vUv = aTexCoord0;
}
