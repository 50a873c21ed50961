#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Rings spread from the centre and bend the old picture (0); rippleBlend
// fades to the new one (1). Distances are measured with the aspect ratio
// undone (rippleAspect across, rippleAspectInv back); the engine sets only
// rippleAspectInv, so an unset rippleAspect is taken from it.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float rippleIntensity;
uniform float rippleFreqency;
uniform vec2 rippleUVScale;
uniform float rippleAspectInv;
uniform float rippleBlend;
uniform float rippleAspect;
IN vec4 vColor;
IN vec2 vUv;

void main()
{
    float aspect = rippleAspect > 0.0 ? rippleAspect : (rippleAspectInv > 0.0 ? 1.0 / rippleAspectInv : 1.0);
    vec2 offset = (vUv - 0.5) * rippleUVScale * vec2(aspect, 1.0);
    float d = length(offset);
    vec2 direction = d > 0.0001 ? offset / d : vec2(0.0);
    vec2 shift = direction * sin(d * rippleFreqency) * rippleIntensity * vec2(rippleAspectInv, 1.0);
    vec4 color = mix(texture(tex0, vUv + shift), texture(tex1, vUv), rippleBlend) * vColor;
    gl_FragColor = color * mulColor + vec4(addColor, 0.0);
}
