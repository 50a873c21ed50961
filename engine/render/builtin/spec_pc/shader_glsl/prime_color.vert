#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// Bare positions (stencil and light volumes).
uniform mat4 worldViewProjection;
IN vec3 aPosition;

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
}
