#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The ambient base of deferred lighting: albedo (0) lit by the ambient colour
// from above, by the normals (1).
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform mat4 uMtxTex0;
uniform mat4 uMtxTex1;
uniform vec4 deferredLightDirectAmbient;
IN vec2 vUv;

void main()
{
    vec4 albedo = texture(tex0, (uMtxTex0 * vec4(vUv, 0.0, 1.0)).xy);
    vec3 normal = texture(tex1, (uMtxTex1 * vec4(vUv, 0.0, 1.0)).xy).xyz * 2.0 - 1.0;
    float sky = 0.75 + 0.25 * normal.y;
    gl_FragColor = vec4(albedo.rgb * deferredLightDirectAmbient.rgb * sky, albedo.a);
}
