#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The scene (0) read through a distortion map (1, red and green around 0.5)
// and masked by texture 2's alpha (alphaBlend 0 ignores the mask). texClip0
// and texClip1 keep the reads of textures 0 and 1 inside texel rectangles
// (x0, y0, x1, y1); an empty rectangle clips nothing.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform mat4 uMtxTex0;
uniform mat4 uMtxTex1;
uniform ivec4 texClip0;
uniform ivec4 texClip1;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float alphaBlend;
uniform float distortIntensity;
IN vec4 vColor;
IN vec2 vUv;

vec2 clipTo(vec2 uv, ivec4 clip, vec2 size)
{
    if (clip.z <= clip.x || clip.w <= clip.y)
        return uv;
    return clamp(uv, (vec2(clip.xy) + 0.5) / size, (vec2(clip.zw) - 0.5) / size);
}

void main()
{
    vec2 mapUv = clipTo((uMtxTex1 * vec4(vUv, 0.0, 1.0)).xy, texClip1, vec2(textureSize(tex1, 0)));
    vec2 shift = (texture(tex1, mapUv).rg * 2.0 - 1.0) * distortIntensity;
    vec2 sceneUv = clipTo((uMtxTex0 * vec4(vUv, 0.0, 1.0)).xy + shift, texClip0, vec2(textureSize(tex0, 0)));
    vec4 color = texture(tex0, sceneUv) * vColor;
    color.a *= mix(1.0, texture(tex2, vUv).a, alphaBlend);
    gl_FragColor = color * mulColor + vec4(addColor, 0.0);
}
