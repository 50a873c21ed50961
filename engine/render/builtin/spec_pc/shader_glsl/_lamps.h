// The eight lamps of the light environment. An empty slot has zero colours,
// attenuation (1, 0, 0, 0) and spot (-1, -1, 0), so it adds nothing.
// Attenuation is 1 / (x + y d + z d^2), cut to 0 past w when w > 0; spot is
// (cosine of the full-light cone, cosine of the outer cone, exponent), none
// when its first value is -1; lampVec is the spot's direction.
uniform vec4 ambientColor;
uniform int lampCount;
uniform vec3 lampPos[8];
uniform vec3 lampVec[8];
uniform vec4 lampDiffuse[8];
uniform vec4 lampAmbient[8];
uniform vec4 lampSupecular1[8];
uniform vec4 lampSupecular2[8];
uniform vec4 lampAttnParam[8];
uniform vec3 lampSpotParam[8];

float lampFactor(int i, vec3 worldPos, out vec3 toLamp)
{
    vec3 offset = lampPos[i] - worldPos;
    float d = length(offset);
    toLamp = offset / max(d, 0.0001);
    vec4 attn = lampAttnParam[i];
    float factor = 1.0 / max(attn.x + attn.y * d + attn.z * d * d, 0.0001);
    if (attn.w > 0.0 && d > attn.w)
        factor = 0.0;
    vec3 spot = lampSpotParam[i];
    if (spot.x > -1.0) {
        float cosAngle = dot(-toLamp, normalize(lampVec[i]));
        factor *= pow(smoothstep(spot.y, spot.x, cosAngle), max(spot.z, 1.0));
    }
    return factor;
}

vec3 lampLight(vec3 worldPos, vec3 normal, vec3 toEye)
{
    vec3 light = ambientColor.rgb;
    for (int i = 0; i < lampCount && i < 8; ++i) {
        vec3 toLamp;
        float factor = lampFactor(i, worldPos, toLamp);
        light += (lampAmbient[i].rgb + lampDiffuse[i].rgb * max(dot(normal, toLamp), 0.0)) * factor;
    }
    return light;
}

vec3 lampSpecular(vec3 worldPos, vec3 normal, vec3 toEye)
{
    vec3 specular = vec3(0.0);
    for (int i = 0; i < lampCount && i < 8; ++i) {
        vec3 toLamp;
        float factor = lampFactor(i, worldPos, toLamp);
        float highlight = max(dot(normal, normalize(toLamp + toEye)), 0.0);
        specular += (lampSupecular1[i].rgb * pow(highlight, 16.0) + lampSupecular2[i].rgb * pow(highlight, 64.0)) * factor;
    }
    return specular;
}
