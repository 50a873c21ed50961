#version 130
#define FRAGMENT_SHADER
#define MS_ADD
#include "../_glsl_base.h"
#include "../_model.h"
