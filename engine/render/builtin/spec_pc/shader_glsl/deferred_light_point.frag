#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// One point light over the geometry pass's albedo (0), normals (1) and
// positions (2). Info is the light's position and radius, attenuation the
// constant, linear and quadratic factors.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform mat4 uMtxTex0;
uniform mat4 uMtxTex1;
uniform mat4 uMtxTex2;
uniform vec4 deferredLightInfo;
uniform vec4 deferredLightColor;
uniform vec4 deferredLightAttenuation;
IN vec4 vClip;

void main()
{
    vec4 screen = vec4(vClip.xy / vClip.w * 0.5 + 0.5, 0.0, 1.0);
    vec4 albedo = texture(tex0, (uMtxTex0 * screen).xy);
    vec3 normal = normalize(texture(tex1, (uMtxTex1 * screen).xy).xyz * 2.0 - 1.0);
    vec3 position = texture(tex2, (uMtxTex2 * screen).xy).xyz;
    vec3 offset = deferredLightInfo.xyz - position;
    float d = length(offset);
    vec3 a = deferredLightAttenuation.xyz;
    float falloff = d < deferredLightInfo.w ? 1.0 / max(a.x + a.y * d + a.z * d * d, 0.0001) : 0.0;
    float lambert = max(dot(normal, offset / max(d, 0.0001)), 0.0);
    gl_FragColor = vec4(albedo.rgb * deferredLightColor.rgb * lambert * falloff, 1.0);
}
