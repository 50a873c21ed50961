#version 130
#define VERTEX_SHADER
#include "_glsl_base.h"
#include "_model.h"
