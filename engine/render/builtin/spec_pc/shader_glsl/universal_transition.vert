#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// Rule-image transitions: the rule's coordinates are mirrored per axis where
// maskFlip is 1, then scaled by maskMul.xy and moved by maskMul.zw.
uniform mat4 worldViewProjection;
uniform vec2 maskFlip;
uniform vec4 maskMul;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
OUT vec4 vColor;
OUT vec2 vUv;
OUT vec2 vMaskUv;

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    vMaskUv = mix(aTexCoord0, 1.0 - aTexCoord0, maskFlip) * maskMul.xy + maskMul.zw;
    vColor = aColor;
    vUv = aTexCoord0;
}
