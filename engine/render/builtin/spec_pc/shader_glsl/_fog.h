// Plane fog thickens below a height, depth fog with the distance along the
// view, length fog with the distance from the camera. Each parameter pair is
// (start, 1 / range); zeros give no fog, and a colour alpha of 0 turns the
// fog off in the fragment stage.
#ifdef VERTEX_SHADER
uniform vec3 camPos;
uniform vec2 planeFogParam;
uniform vec2 depthFogParam;
uniform vec2 lengthFogParam;
OUT vec2 vFog;

void computeFog(vec3 worldPos, vec4 clipPos)
{
    float plane = clamp((planeFogParam.x - worldPos.y) * planeFogParam.y, 0.0, 1.0);
    float depth = clamp((clipPos.w - depthFogParam.x) * depthFogParam.y, 0.0, 1.0);
    float len = clamp((distance(worldPos, camPos) - lengthFogParam.x) * lengthFogParam.y, 0.0, 1.0);
    vFog = vec2(plane, max(depth, len));
}
#endif

#ifdef FRAGMENT_SHADER
uniform vec4 planeFogColor;
uniform vec4 depthFogColor;
IN vec2 vFog;

vec3 applyFog(vec3 color)
{
    color = mix(color, planeFogColor.rgb, vFog.x * planeFogColor.a);
    return mix(color, depthFogColor.rgb, vFog.y * depthFogColor.a);
}
#endif
