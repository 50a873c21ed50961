#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// Flat pieces (billboards, cards) shaded by how squarely their local +z
// faces the viewer.
uniform mat4 worldViewProjection;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
OUT vec4 vColor;
OUT vec2 vUv;
OUT float vFacing;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = worldViewProjection * position;
    vec3 toEye = -normalize((modelViewMatrix * position).xyz);
    vFacing = abs(dot(normalize(normalMatrix * vec3(0.0, 0.0, 1.0)), toEye));
    vColor = aColor;
    vUv = aTexCoord0;
}
