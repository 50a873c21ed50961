#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// What stays bright once the scene (0) is exposed for the measured average
// luminance (avgLum, scaled by texture 1's adapted level) to the key modLum.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform float avgLum;
uniform float modLum;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    vec3 color = texture(tex0, vUv).rgb;
    float average = max(avgLum * texture(tex1, vec2(0.5)).r, 0.0001);
    vec3 exposed = color * modLum / average;
    gl_FragColor = vec4(max(exposed - 1.0, 0.0), 1.0) * vColor;
}
