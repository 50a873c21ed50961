#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"
#include "_quad.h"

void main()
{
    passQuad();
}
