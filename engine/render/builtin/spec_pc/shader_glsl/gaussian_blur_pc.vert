#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// Five taps along blurOffset (one texel step in the blur's direction).
uniform mat4 worldViewProjection;
uniform vec2 blurOffset;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
OUT vec4 vColor;
OUT vec2 vTaps[5];

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    for (int i = 0; i < 5; ++i)
        vTaps[i] = aTexCoord0 + blurOffset * float(i - 2);
    vColor = aColor;
}
