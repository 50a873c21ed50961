// The field shaders (ground, sea, under water, sky), switched by SEA,
// UNDERWATER and SKY. The vertex stage lights by the ambient and diffuse
// colours and one point light (smplPointLight colour with its range in w,
// at smplPointLightPos), scrolls two layers of coordinates by texOfs0 and
// texOfs1 and projects the position for texture 2 through uvProj. The
// fragment stage multiplies the layers and adds the projected one.
#include "_fog.h"

#ifdef VERTEX_SHADER
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 worldInverseTranspose;
uniform vec4 ambientColor;
uniform vec4 diffuseColor;
uniform vec4 smplPointLight;
uniform vec3 smplPointLightPos;
uniform vec2 texOfs0;
uniform vec2 texOfs1;
uniform mat4 uvProj;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
#if defined(SEA) || defined(UNDERWATER)
IN vec2 aTexCoord1;
#else
IN vec3 aNormal;
#endif
OUT vec4 vColor;
OUT vec2 vUv0;
OUT vec2 vUv1;
OUT vec4 vProj;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = worldViewProjection * position;
    vec3 worldPos = (world * position).xyz;
#if defined(SEA) || defined(UNDERWATER)
    // Water lies flat; its waves come from the scrolled layers.
    vec3 normal = normalize(mat3(worldInverseTranspose) * vec3(0.0, 1.0, 0.0));
    vec2 secondUv = aTexCoord1;
#else
    vec3 normal = normalize(mat3(worldInverseTranspose) * aNormal);
    vec2 secondUv = aTexCoord0;
#endif
    vec3 offset = smplPointLightPos - worldPos;
    float reach = smplPointLight.w > 0.0 ? clamp(1.0 - length(offset) / smplPointLight.w, 0.0, 1.0) : 0.0;
    float lambert = max(dot(normal, normalize(offset + vec3(0.0, 0.0001, 0.0))), 0.0);
    vec3 light = ambientColor.rgb + diffuseColor.rgb + smplPointLight.rgb * lambert * reach;
    vColor = aColor * vec4(min(light, 1.0), ambientColor.a);
    vUv0 = aTexCoord0 + texOfs0;
    vUv1 = secondUv + texOfs1;
    vProj = uvProj * position;
    computeFog(worldPos, gl_Position);
}
#endif

#ifdef FRAGMENT_SHADER
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform mat4 uMtxTex0;
uniform vec4 mulColor;
uniform vec3 addColor;
uniform vec4 alphaMask;
IN vec4 vColor;
IN vec2 vUv0;
IN vec2 vUv1;
IN vec4 vProj;

void main()
{
    vec4 color = texture(tex0, (uMtxTex0 * vec4(vUv0, 0.0, 1.0)).xy) * vColor;
    vec4 layer = texture(tex1, vUv1);
#ifdef SEA
    // Two wave layers side by side, the reflection bent by the second.
    color.rgb = mix(color.rgb, layer.rgb, 0.5);
    vec2 projected = vProj.xy / max(vProj.w, 0.0001) + (layer.rg - 0.5) * 0.05;
#elif defined(SKY)
    // Clouds over the sky by their alpha.
    color.rgb = mix(color.rgb, layer.rgb, layer.a);
    vec2 projected = vProj.xy / max(vProj.w, 0.0001);
#else
    color.rgb *= layer.rgb;
    vec2 projected = vProj.xy / max(vProj.w, 0.0001);
#endif
    vec4 reflection = texture(tex2, projected);
#ifdef UNDERWATER
    // Caustics: the projected layer adds light in bright ripples.
    color.rgb += reflection.rgb * reflection.rgb;
#else
    color.rgb += reflection.rgb * reflection.a;
#endif
    float maskWeight = dot(alphaMask, vec4(1.0));
    if (maskWeight > 0.0)
        color.a *= dot(layer, alphaMask) / maskWeight;
    color = color * mulColor + vec4(addColor, 0.0);
    gl_FragColor = vec4(applyFog(color.rgb), color.a);
}
#endif
