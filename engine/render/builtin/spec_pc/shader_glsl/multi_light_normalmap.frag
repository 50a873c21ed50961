#version 130
#define FRAGMENT_SHADER
#define NORMAL_MAP
#include "_glsl_base.h"
#include "_multi_light.h"
