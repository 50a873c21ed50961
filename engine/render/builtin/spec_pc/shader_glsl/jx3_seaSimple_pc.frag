#version 130
#define FRAGMENT_SHADER
#define SEA
#include "_glsl_base.h"
#include "_jx3.h"
