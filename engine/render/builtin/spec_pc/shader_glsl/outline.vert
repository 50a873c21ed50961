#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"
#include "_skin.h"

// The outline shell: skinned positions pushed out along the normal by a
// width that stays even on screen (it grows with view distance, shrinks with
// the model's scale) and thins where the surface faces the viewer.
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
IN vec3 aPosition;
IN vec2 aTexCoord0;
IN vec3 aNormal;
OUT vec2 vUv;

void main()
{
    mat4 skin = skinMatrix();
    vec4 position = skin * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(skin) * aNormal);
    vec3 viewPos = (modelViewMatrix * position).xyz;
    float facing = abs(normalize(normalMatrix * normal).z);
    float width = 0.004 * length(viewPos) / max(length(world[0].xyz), 0.0001) * (1.0 - 0.5 * facing);
    gl_Position = worldViewProjection * vec4(position.xyz + normal * width, 1.0);
    vUv = aTexCoord0;
}
