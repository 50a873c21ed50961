#version 130
#define VERTEX_SHADER
#define UNDERWATER
#include "_glsl_base.h"
#include "_jx3.h"
