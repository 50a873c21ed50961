#version 130
#define FRAGMENT_SHADER
#define FS_LIGHTING
#include "../_glsl_base.h"
#include "../_model.h"
