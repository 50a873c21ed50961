// The vertex stage of sprites and full-screen passes: position through the
// world-view-projection, vertex colour and texture coordinates unchanged.
uniform mat4 worldViewProjection;
IN vec3 aPosition;
IN vec4 aColor;
IN vec2 aTexCoord0;
OUT vec4 vColor;
OUT vec2 vUv;

void passQuad()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
    vUv = aTexCoord0;
}
