#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Heat-haze blending: the vertex colour's red and green carry a normal that
// normalMat0 turns into view space; its x and y shift the read of the scene.
uniform sampler2D tex0;
uniform mat4 uMtxTex0;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform mat3 normalMat0;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    vec3 normal = normalize(normalMat0 * vec3(vColor.rg * 2.0 - 1.0, 1.0));
    vec2 uv = (uMtxTex0 * vec4(vUv + normal.xy * 0.05, 0.0, 1.0)).xy;
    vec4 color = texture(tex0, uv);
    color.a *= vColor.a;
    gl_FragColor = color * mulColor + vec4(addColor, 0.0);
}
