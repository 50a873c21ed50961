#version 130
#define VERTEX_SHADER
#define SEA
#include "_glsl_base.h"
#include "_jx3.h"
