#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The nearest depth of the four taps.
uniform sampler2D tex0;
IN vec2 vTaps[4];

void main()
{
    float depth = 1.0;
    for (int i = 0; i < 4; ++i)
        depth = min(depth, texture(tex0, vTaps[i]).r);
    gl_FragColor = vec4(depth);
}
