#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"

// The primitive in plain white; blending and the colour mask decide the rest.
void main()
{
    gl_FragColor = vec4(1.0);
}
