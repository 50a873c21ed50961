#pragma once

namespace movieWin32_libvpx {

// Whether GLSL shaders are in use, so that a shader converts the Y and U/V
// textures: GL 2.0 or later with the graphic context's GLSL switch on.
bool isYuvShaderAvailable();

}
