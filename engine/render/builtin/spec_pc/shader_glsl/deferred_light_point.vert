#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// A light volume; the fragment stage reads the targets at its screen point.
uniform mat4 worldViewProjection;
IN vec3 aPosition;
OUT vec4 vClip;

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    vClip = gl_Position;
}
