#pragma once

#include <cstdint>

// The built-in package image (the GLSL sources and "/shader_def.json"),
// packed at build time into the engine_builtin library. The program's main
// routine, and the tests that need it, hand it to
// RAppBase::setBuiltinPackage before the application starts.
struct RBuiltinPackage {
    static const uint8_t* data();
    static int32_t size();
};
