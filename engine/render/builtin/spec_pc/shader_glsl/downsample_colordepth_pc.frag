#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The average colour of texture 0 with the nearest depth of texture 1 in alpha.
uniform sampler2D tex0;
uniform sampler2D tex1;
IN vec2 vTaps[4];

void main()
{
    vec3 color = vec3(0.0);
    float depth = 1.0;
    for (int i = 0; i < 4; ++i) {
        color += texture(tex0, vTaps[i]).rgb * 0.25;
        depth = min(depth, texture(tex1, vTaps[i]).r);
    }
    gl_FragColor = vec4(color, depth);
}
