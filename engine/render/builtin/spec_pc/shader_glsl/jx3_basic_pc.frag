#version 130
#define FRAGMENT_SHADER
#include "_glsl_base.h"
#include "_jx3.h"
