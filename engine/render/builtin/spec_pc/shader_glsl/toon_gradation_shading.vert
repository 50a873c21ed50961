#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"
#include "_skin.h"

// Skinned toon models shaded through a gradation ramp; zBlendFactor fades
// them with view depth.
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
uniform vec3 toonDirectLight;
uniform float zBlendFactor;
IN vec3 aPosition;
IN vec2 aTexCoord0;
IN vec3 aNormal;
OUT vec2 vUv;
OUT float vLight;
OUT float vFacing;
OUT float vFade;

void main()
{
    mat4 skin = skinMatrix();
    vec4 position = skin * vec4(aPosition, 1.0);
    vec3 normal = mat3(skin) * aNormal;
    gl_Position = worldViewProjection * position;
    vLight = dot(normalize(mat3(world) * normal), -normalize(toonDirectLight)) * 0.5 + 0.5;
    vec3 viewPos = (modelViewMatrix * position).xyz;
    vFacing = max(dot(normalize(normalMatrix * normal), -normalize(viewPos)), 0.0);
    vFade = clamp(-viewPos.z * zBlendFactor, 0.0, 1.0);
    vUv = aTexCoord0;
}
