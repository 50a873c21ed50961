#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// A texel of the picture (0) shows once trTime passes its rule value
// (texture 1, red), over a soft edge trVague wide.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform mat4 uMtxTex0;
uniform mat4 uMtxTex1;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float trTime;
uniform float trVague;
IN vec4 vColor;
IN vec2 vUv;
IN vec2 vMaskUv;

void main()
{
    float rule = texture(tex1, (uMtxTex1 * vec4(vMaskUv, 0.0, 1.0)).xy).r;
    float vague = max(trVague, 0.0001);
    float shown = clamp((trTime * (1.0 + vague) - rule) / vague, 0.0, 1.0);
    vec4 color = texture(tex0, (uMtxTex0 * vec4(vUv, 0.0, 1.0)).xy) * vColor * mulColor + vec4(addColor, 0.0);
    gl_FragColor = vec4(color.rgb, color.a * shown);
}
