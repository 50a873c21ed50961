#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"
#include "_skin.h"

// Skinned toon models: the light term in world space, and how squarely the
// surface faces the viewer for the edge shade.
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
uniform vec3 toonDirectLight;
IN vec3 aPosition;
IN vec2 aTexCoord0;
IN vec3 aNormal;
OUT vec2 vUv;
OUT float vLight;
OUT float vFacing;

void main()
{
    mat4 skin = skinMatrix();
    vec4 position = skin * vec4(aPosition, 1.0);
    vec3 normal = mat3(skin) * aNormal;
    gl_Position = worldViewProjection * position;
    vLight = dot(normalize(mat3(world) * normal), -normalize(toonDirectLight));
    vec3 toEye = -normalize((modelViewMatrix * position).xyz);
    vFacing = max(dot(normalize(normalMatrix * normal), toEye), 0.0);
    vUv = aTexCoord0;
}
