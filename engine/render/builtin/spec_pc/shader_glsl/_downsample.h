// Quarter-size passes: four taps around the centre of each 2 x 2 block of
// source texels (screenSize and screenSizeInv are the source's size and its
// reciprocal).
uniform mat4 worldViewProjection;
uniform vec2 screenSize;
uniform vec2 screenSizeInv;
IN vec3 aPosition;
IN vec2 aTexCoord0;
OUT vec2 vTaps[4];

void main()
{
    gl_Position = worldViewProjection * vec4(aPosition, 1.0);
    vec2 centre = (floor(aTexCoord0 * screenSize * 0.5) * 2.0 + 1.0) * screenSizeInv;
    vec2 halfTexel = 0.5 * screenSizeInv;
    vTaps[0] = centre + vec2(-halfTexel.x, -halfTexel.y);
    vTaps[1] = centre + vec2(halfTexel.x, -halfTexel.y);
    vTaps[2] = centre + vec2(-halfTexel.x, halfTexel.y);
    vTaps[3] = centre + vec2(halfTexel.x, halfTexel.y);
}
