#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The scene (0) with the bloom (1) added and the overlay (2) over both.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    vec3 color = texture(tex0, vUv).rgb + texture(tex1, vUv).rgb;
    vec4 overlay = texture(tex2, vUv);
    gl_FragColor = vec4(mix(color, overlay.rgb, overlay.a), 1.0) * vColor;
}
