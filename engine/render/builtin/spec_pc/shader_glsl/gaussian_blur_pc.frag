#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Binomial weights 1 4 6 4 1; bloomScale scales the blurred light.
uniform sampler2D tex0;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float bloomScale;
IN vec4 vColor;
IN vec2 vTaps[5];

void main()
{
    const float weights[5] = float[5](0.0625, 0.25, 0.375, 0.25, 0.0625);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 5; ++i)
        sum += texture(tex0, vTaps[i]) * weights[i];
    sum.rgb *= bloomScale;
    gl_FragColor = sum * vColor * mulColor + vec4(addColor, 0.0);
}
