#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The outline colour, tinted by the texture and cut by its alpha.
uniform sampler2D tex0;
uniform vec4 outlineColor;
IN vec2 vUv;

void main()
{
    vec4 texel = texture(tex0, vUv);
    gl_FragColor = vec4(outlineColor.rgb * texel.rgb, outlineColor.a * texel.a);
}
