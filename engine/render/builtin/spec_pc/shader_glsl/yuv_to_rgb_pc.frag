#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Movie pictures: the Y plane in texture 0 (luminance), the half-size
// interleaved U and V planes in texture 1 (luminance and alpha), video range.
uniform sampler2D tex0;
uniform sampler2D tex1;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    float y = 1.164 * (texture(tex0, vUv).r - 0.0625);
    vec2 uv = texture(tex1, vUv).ra - 0.5;
    vec3 rgb = vec3(y + 1.596 * uv.y, y - 0.392 * uv.x - 0.813 * uv.y, y + 2.017 * uv.x);
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * vColor;
}
