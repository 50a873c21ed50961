#version 130
#define FRAGMENT_SHADER
#define UV_ANIM
#define RIM_LIGHT
#include "../_glsl_base.h"
#include "../_model.h"
