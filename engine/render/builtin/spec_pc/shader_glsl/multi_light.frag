#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"
#include "_multi_light.h"
