// The model family (simple, UV-animated, rim-lit, skinned and lit per
// fragment), switched by the including source's defines:
//   WITH_NORMAL   the format has normals: lit by lamp0Vec, normals handed on
//   SKINNED       positions (and normals) through the bone palette
//   UV_ANIM       texture coordinates through uMtxTex0
//   RIM_LIGHT     rimColor at grazing angles
//   FS_LIGHTING   the eight lamps, per fragment
//   MS_MUL/MS_ADD saturation changed by msColor.a, then msColor multiplied or added
#include "_fog.h"

#ifdef VERTEX_SHADER
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform vec4 ambientColor;
uniform vec4 diffuseColor;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
OUT vec4 vColor;
OUT vec2 vUv;
#ifdef WITH_NORMAL
uniform mat4 worldInverseTranspose;
uniform vec3 lamp0Vec;
IN vec3 aNormal;
OUT vec3 vNormal;
OUT vec3 vWorldPos;
#endif
#ifdef SKINNED
#include "_skin.h"
#endif

void main()
{
    vec4 position = vec4(aPosition, 1.0);
#ifdef WITH_NORMAL
    vec3 normal = aNormal;
#endif
#ifdef SKINNED
    mat4 skin = skinMatrix();
    position = skin * position;
#ifdef WITH_NORMAL
    normal = mat3(skin) * normal;
#endif
#endif
    gl_Position = worldViewProjection * position;
    vec3 worldPos = (world * position).xyz;
    // Unlit (no normals) takes the full diffuse term.
    float lambert = 1.0;
#ifdef WITH_NORMAL
    vNormal = normalize(mat3(worldInverseTranspose) * normal);
    vWorldPos = worldPos;
    lambert = max(dot(vNormal, -normalize(lamp0Vec)), 0.0);
#endif
    vColor = aColor * vec4(min(ambientColor.rgb + diffuseColor.rgb * lambert, 1.0), ambientColor.a);
    vUv = aTexCoord0;
    computeFog(worldPos, gl_Position);
}
#endif

#ifdef FRAGMENT_SHADER
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 mulColor;
uniform vec3 addColor;
// Weights of texture 1's channels that mask alpha; zeros leave alpha alone.
uniform vec4 alphaMask;
IN vec4 vColor;
IN vec2 vUv;
#ifdef UV_ANIM
uniform mat4 uMtxTex0;
#endif
#if defined(RIM_LIGHT) || defined(FS_LIGHTING)
IN vec3 vNormal;
IN vec3 vWorldPos;
uniform vec3 camPos;
#endif
#ifdef RIM_LIGHT
uniform vec3 rimColor;
uniform float rimPower;
#endif
#if defined(MS_MUL) || defined(MS_ADD)
uniform vec4 msColor;
#endif
#ifdef FS_LIGHTING
#include "_lamps.h"
#endif

void main()
{
    vec2 uv = vUv;
#ifdef UV_ANIM
    uv = (uMtxTex0 * vec4(uv, 0.0, 1.0)).xy;
#endif
    vec4 color = texture(tex0, uv) * vColor;
    float maskWeight = dot(alphaMask, vec4(1.0));
    if (maskWeight > 0.0)
        color.a *= dot(texture(tex1, vUv), alphaMask) / maskWeight;
#if defined(RIM_LIGHT) || defined(FS_LIGHTING)
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(camPos - vWorldPos);
#endif
#ifdef FS_LIGHTING
    color.rgb = color.rgb * lampLight(vWorldPos, normal, toEye) + lampSpecular(vWorldPos, normal, toEye);
#endif
#ifdef RIM_LIGHT
    float rim = pow(1.0 - max(dot(normal, toEye), 0.0), max(rimPower, 0.001));
    color.rgb += rimColor * rim * step(0.001, rimPower);
#endif
#if defined(MS_MUL) || defined(MS_ADD)
    color.rgb = mix(vec3(dot(color.rgb, kLuminance)), color.rgb, msColor.a);
#endif
#ifdef MS_MUL
    color.rgb *= msColor.rgb;
#endif
#ifdef MS_ADD
    color.rgb += msColor.rgb;
#endif
    color = color * mulColor + vec4(addColor, 0.0);
    gl_FragColor = vec4(applyFog(color.rgb), color.a);
}
#endif
