#version 130
#define FRAGMENT_SHADER
#define UNDERWATER
#include "_glsl_base.h"
#include "_jx3.h"
