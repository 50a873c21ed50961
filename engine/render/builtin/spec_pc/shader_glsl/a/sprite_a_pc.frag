#version 130
#define FRAGMENT_SHADER
#include "../_glsl_base.h"

// Sprites: texture times vertex colour, alpha masked by texture 1's channels
// (zero weights leave it), then the draw colour.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform mat4 uMtxTex0;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform vec4 alphaMask;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    vec2 uv = (uMtxTex0 * vec4(vUv, 0.0, 1.0)).xy;
    vec4 color = texture(tex0, uv) * vColor;
    float maskWeight = dot(alphaMask, vec4(1.0));
    if (maskWeight > 0.0)
        color.a *= dot(texture(tex1, uv), alphaMask) / maskWeight;
    gl_FragColor = color * mulColor + vec4(addColor, 0.0);
}
