#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// The geometry pass of deferred lighting.
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 modelViewMatrix;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
IN vec3 aNormal;
OUT vec4 vColor;
OUT vec2 vUv;
OUT vec3 vNormal;
OUT vec3 vWorldPos;
OUT float vViewDepth;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = worldViewProjection * position;
    vWorldPos = (world * position).xyz;
    vNormal = mat3(world) * aNormal;
    vViewDepth = -(modelViewMatrix * position).z;
    vColor = aColor;
    vUv = aTexCoord0;
}
