#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Three targets: albedo, the world normal packed into 0-1 with the view
// depth in alpha, and the world position.
uniform sampler2D tex0;
IN vec4 vColor;
IN vec2 vUv;
IN vec3 vNormal;
IN vec3 vWorldPos;
IN float vViewDepth;

void main()
{
    gl_FragData[0] = texture(tex0, vUv) * vColor;
    gl_FragData[1] = vec4(normalize(vNormal) * 0.5 + 0.5, vViewDepth);
    gl_FragData[2] = vec4(vWorldPos, 1.0);
}
