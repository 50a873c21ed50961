#version 130
#define FRAGMENT_SHADER
#define MS_MUL
#include "../_glsl_base.h"
#include "../_model.h"
