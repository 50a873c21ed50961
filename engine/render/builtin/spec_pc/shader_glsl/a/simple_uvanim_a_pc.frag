#version 130
#define FRAGMENT_SHADER
#define UV_ANIM
#include "../_glsl_base.h"
#include "../_model.h"
