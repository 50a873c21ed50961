#version 130
#define VERTEX_SHADER
#define WITH_NORMAL
#include "_glsl_base.h"
#include "_model.h"
