#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Texture 0 the base, texture 1 the gradation ramp (read across by the light
// term), texture 2 a special-effect layer mixed in by baseSpEffAlpha. Below
// the first of the material's three thresholds operator 0 multiplies by
// gradationSubC, any other operator subtracts it; above it gradationAddC is
// added.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform float baseSpEffAlpha;
uniform int toonShaderON;
uniform vec3 gradationThreshold;
uniform vec4 gradationSubC;
uniform vec4 gradationAddC;
uniform int gradationOperator;
IN vec2 vUv;
IN float vLight;
IN float vFacing;
IN float vFade;

void main()
{
    vec4 color = texture(tex0, vUv);
    color.rgb = mix(color.rgb, texture(tex2, vUv).rgb, baseSpEffAlpha);
    if (toonShaderON != 0) {
        color.rgb *= texture(tex1, vec2(vLight, 0.5)).rgb;
        if (vLight * vFacing < gradationThreshold.x)
            color.rgb = gradationOperator == 0 ? color.rgb * gradationSubC.rgb : color.rgb - gradationSubC.rgb;
        else
            color.rgb += gradationAddC.rgb;
    }
    color = color * mulColor + vec4(addColor, 0.0);
    gl_FragColor = vec4(color.rgb, color.a * (1.0 - vFade));
}
