#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// Two-tone shading: below the threshold the texture takes the first sub
// colour, at the silhouette it leans to the second.
uniform sampler2D tex0;
uniform vec3 addColor;
uniform int toonShaderON;
uniform float toonThreshold;
uniform vec4 toonSubColor0;
uniform vec4 toonSubColor1;
IN vec2 vUv;
IN float vLight;
IN float vFacing;

void main()
{
    vec4 color = texture(tex0, vUv);
    if (toonShaderON != 0) {
        if (vLight < toonThreshold)
            color.rgb *= toonSubColor0.rgb;
        color.rgb = mix(color.rgb, color.rgb * toonSubColor1.rgb, (1.0 - vFacing) * toonSubColor1.a);
    }
    gl_FragColor = vec4(color.rgb + addColor, color.a);
}
