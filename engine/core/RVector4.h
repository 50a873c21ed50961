#pragma once

// Four floats; colours are held as (r, g, b, a).
struct RVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr RVector4() = default;
    constexpr RVector4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    void set(float px, float py, float pz, float pw) {
        x = px;
        y = py;
        z = pz;
        w = pw;
    }

    constexpr bool operator==(const RVector4&) const = default;
};
