#version 130
#define VERTEX_SHADER
#define NORMAL_MAP
#include "_glsl_base.h"
#include "_multi_light.h"
