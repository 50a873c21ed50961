#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// blendFactor 0 draws the texture as it is, 1 fully shaded by the facing.
uniform sampler2D tex0;
uniform float blendFactor;
IN vec4 vColor;
IN vec2 vUv;
IN float vFacing;

void main()
{
    vec4 color = texture(tex0, vUv) * vColor;
    gl_FragColor = vec4(color.rgb * mix(1.0, vFacing, blendFactor), color.a);
}
