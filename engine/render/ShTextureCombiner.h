#pragma once

#include "engine/core/RVector4.h"

#include <array>
#include <cstdint>

// The cached texture-environment combiner: per texture unit the combine
// functions and sources of colour and alpha and the constant colour. Setters
// compare before they store; apply sends only the dirty units.
class ShTextureCombiner {
public:
    static constexpr int32_t kUnits = 16;

    struct Unit {
        int32_t rgbFunction = 0;
        std::array<int32_t, 3> rgbSources{};
        int32_t alphaFunction = 0;
        std::array<int32_t, 3> alphaSources{};
        RVector4 constantColor;
    };

    ShTextureCombiner();
    virtual ~ShTextureCombiner() = default;

    // Replace with the constant colour on unit 0, the previous unit's result
    // on the others; every unit dirty.
    void reset();
    // Each setter: false, changing nothing, for a unit outside 0-15 or
    // values already set; else stores them and marks the unit.
    bool setFunctions(int32_t unit, int32_t rgbFunction, int32_t alphaFunction);
    bool setRgbSources(int32_t unit, int32_t s0, int32_t s1, int32_t s2);
    bool setAlphaSources(int32_t unit, int32_t s0, int32_t s1, int32_t s2);
    bool setConstantColor(int32_t unit, float r, float g, float b, float a);
    void apply();
    // Every unit goes to GL again at the next apply (another program is current).
    void markAllDirty() { m_dirty = 0xFFFF; }

    // The units apply sends: the texture-unit limit, at most 16.
    void setActiveUnitCount(int32_t count);
    int32_t activeUnitCount() const { return m_activeUnits; }
    const Unit& unit(int32_t i) const { return m_units[static_cast<size_t>(i)]; }
    uint16_t dirtyMask() const { return m_dirty; }

private:
    static bool isUnit(int32_t unit) { return unit >= 0 && unit < kUnits; }
    void markDirty(int32_t unit) { m_dirty |= static_cast<uint16_t>(1u << unit); }

    std::array<Unit, kUnits> m_units{};
    uint16_t m_dirty = 0;
    int32_t m_activeUnits = 0;
};
