#pragma once

// A two-component point; the window code uses it with 32-bit integers.
template <class T>
struct RPointT {
    T x{};
    T y{};

    constexpr RPointT() = default;
    constexpr RPointT(T px, T py) : x(px), y(py) {}

    constexpr bool operator==(const RPointT&) const = default;
};
