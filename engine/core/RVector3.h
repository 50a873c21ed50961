/*
 * A plain value type whose operators return new vectors and leave their operands unchanged. All
 * but set, length and normalized can run at compile time.
 */
#pragma once

// Three floats: positions, scales, directions, and Euler angles in radians.
struct RVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr RVector3() = default;
    constexpr RVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    void set(float px, float py, float pz) {
        x = px;
        y = py;
        z = pz;
    }

    constexpr RVector3 operator+(const RVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr RVector3 operator-(const RVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr RVector3 operator-() const { return {-x, -y, -z}; }
    constexpr RVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Compares components exactly, without tolerance, so a NaN makes a vector unequal even to
    // itself.
    constexpr bool operator==(const RVector3&) const = default;

    constexpr float dot(const RVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Order matters: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping the two flips the sign.
    constexpr RVector3 cross(const RVector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const;
    // A zero-length vector comes back unchanged.
    RVector3 normalized() const;
};
