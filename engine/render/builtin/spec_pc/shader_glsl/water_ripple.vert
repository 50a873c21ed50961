#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"

// Water surfaces: the sun's highlight off the rippled normal, in view space.
uniform mat4 worldViewProjection;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
uniform vec3 waterDirectLight;
IN vec3 aPosition;
IN vec2 aTexCoord0;
IN vec3 aNormal;
OUT vec2 vUv;
OUT float vHighlight;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = worldViewProjection * position;
    vec3 normal = normalize(normalMatrix * aNormal);
    vec3 toEye = -normalize((modelViewMatrix * position).xyz);
    vec3 reflected = reflect(normalize(waterDirectLight), normal);
    vHighlight = pow(max(dot(reflected, toEye), 0.0), 32.0);
    vUv = aTexCoord0;
}
