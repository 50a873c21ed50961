#version 130
#define VERTEX_SHADER
#define SKINNED
#include "_glsl_base.h"
#include "_model.h"
