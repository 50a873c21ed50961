// Up to five point lights in world space over a global ambient, each fading
// to nothing at its radius (a radius of 0 is no light); NORMAL_MAP bends the
// normal by texture 1 in the tangent frame and tints each light by its
// normal-map colour.
#ifdef VERTEX_SHADER
uniform mat4 worldViewProjection;
uniform mat4 world;
uniform mat4 modelViewMatrix;
uniform mat3 normalMatrix;
IN vec3 aPosition;
IN vec3 aNormal;
IN vec2 aTexCoord0;
OUT vec2 vUv;
OUT vec3 vWorldPos;
OUT vec3 vNormal;
OUT float vRim;
#ifdef NORMAL_MAP
IN vec3 aTangent;
OUT vec3 vTangent;
#endif

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = worldViewProjection * position;
    vWorldPos = (world * position).xyz;
    vNormal = mat3(world) * aNormal;
#ifdef NORMAL_MAP
    vTangent = mat3(world) * aTangent;
#endif
    vec3 toEye = -normalize((modelViewMatrix * position).xyz);
    vRim = 1.0 - max(dot(normalize(normalMatrix * aNormal), toEye), 0.0);
    vUv = aTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
uniform sampler2D tex0;
uniform vec4 multi_globalAmbient;
uniform vec4 multi_lampAmbient[5];
uniform vec3 multi_lampPos[5];
uniform float multi_radius[5];
IN vec2 vUv;
IN vec3 vWorldPos;
IN vec3 vNormal;
IN float vRim;
#ifdef NORMAL_MAP
uniform sampler2D tex1;
uniform vec4 multi_norMapColor[5];
IN vec3 vTangent;
#endif

void main()
{
    vec3 normal = normalize(vNormal);
#ifdef NORMAL_MAP
    vec3 tangent = normalize(vTangent - normal * dot(normal, vTangent));
    vec3 bumped = texture(tex1, vUv).xyz * 2.0 - 1.0;
    normal = normalize(mat3(tangent, cross(normal, tangent), normal) * bumped);
#endif
    // The ambient reaches round the silhouette a little further.
    vec3 light = multi_globalAmbient.rgb * (1.0 + 0.25 * vRim);
    for (int i = 0; i < 5; ++i) {
        if (multi_radius[i] <= 0.0)
            continue;
        vec3 offset = multi_lampPos[i] - vWorldPos;
        float d = length(offset);
        float falloff = clamp(1.0 - d / multi_radius[i], 0.0, 1.0);
        float lambert = max(dot(normal, offset / max(d, 0.0001)), 0.0);
        vec3 color = multi_lampAmbient[i].rgb;
#ifdef NORMAL_MAP
        color *= multi_norMapColor[i].rgb;
#endif
        light += color * lambert * falloff * falloff;
    }
    vec4 base = texture(tex0, vUv);
    gl_FragColor = vec4(base.rgb * light, base.a);
}
#endif
