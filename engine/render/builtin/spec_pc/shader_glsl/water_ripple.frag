#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

uniform sampler2D tex0;
IN vec2 vUv;
IN float vHighlight;

void main()
{
    vec4 color = texture(tex0, vUv);
    gl_FragColor = vec4(color.rgb + vec3(vHighlight), color.a);
}
