#pragma once

#include <cstdint>

// What the OpenGL implementation offers, measured once by the adapter's
// start-up on the main thread and read by the whole renderer without a lock.
struct RGlCaps {
    // 0 when the version string is unavailable.
    static inline float glVersion = 0.0f;
    static inline float glslVersion = 0.0f;
    static inline bool hasGl15 = false;
    static inline bool hasGl20 = false;
    static inline uint16_t maxTextureSize = 0;
    static inline bool hasSwapControl = false;

    // The first digit is the major number and the first digit after the
    // digit run that follows is the minor one, so "4.60" is 4.6; null is 0.
    static float parseVersion(const char* text);
    // Sets both versions from the GL_VERSION and GL_SHADING_LANGUAGE_VERSION
    // strings (either may be null) and the capabilities that follow from them.
    static void setVersions(const char* glVersionText, const char* glslVersionText);
    // GL_MAX_TEXTURE_SIZE as read (preset -1): a negative value means 16384.
    static uint16_t textureSizeFrom(int32_t queried);
};
