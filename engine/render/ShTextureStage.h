#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"

#include <array>
#include <cstdint>

// The cached texture bindings: eight stages, each a texture and a mode,
// with a default texture that stands in for a bound texture without a pixel
// image. apply uploads pending pixel changes and binds every usable unit.
class ShTextureStage {
public:
    static constexpr int32_t kStages = 8;
    static constexpr int32_t kMaxMode = 10;

    struct Stage {
        rs_ptr<RTexture> texture;
        int32_t mode = 0;
        bool changed = true;
    };

    ShTextureStage() { reset(); }
    virtual ~ShTextureStage() = default;

    // No textures, mode 0, every stage dirty.
    void reset();
    // False, changing nothing, for a stage outside 0-7, a mode outside 0-10
    // or the texture and mode already set.
    bool setTexture(const rs_ptr<RTexture>& texture, int32_t stage, int32_t mode);
    // Lets go of the stage textures and the default texture.
    void releaseTextures();
    void apply();
    // Every stage goes to GL again at the next apply (another program is current).
    void markAllDirty() { m_dirty = 0xFF; }

    void setDefaultTexture(const rs_ptr<RTexture>& texture) { m_defaultTexture = texture; }
    const rs_ptr<RTexture>& defaultTexture() const { return m_defaultTexture; }
    const Stage& stage(int32_t i) const { return m_stages[static_cast<size_t>(i)]; }
    uint16_t enabledMask() const { return m_enabled; }
    uint16_t dirtyMask() const { return m_dirty; }

    // The usable texture units, -1 until queried; at most 8.
    void queryUnitLimits();
    int32_t unitLimit() const { return m_unitLimit; }

private:
    void bindUnit(int32_t i) const;

    std::array<Stage, kStages> m_stages{};
    uint16_t m_enabled = 0;
    uint16_t m_dirty = 0;
    rs_ptr<RTexture> m_defaultTexture;
    int32_t m_unitLimit = -1;
};
