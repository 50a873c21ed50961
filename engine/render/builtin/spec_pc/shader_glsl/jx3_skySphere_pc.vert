#version 130
#define VERTEX_SHADER
#define SKY
#include "_glsl_base.h"
#include "_jx3.h"
