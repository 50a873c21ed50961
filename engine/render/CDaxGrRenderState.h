#pragma once

#include <array>
#include <cstdint>

#include "engine/core/rs_ptr.h"
#include "engine/render/RUniformBuffer.h"
#include "engine/scene/RShaderUniformServer.h"

struct RBoneAnimeState;

// The uniform source a bone-model node installs while it draws: the skin
// matrices of its skeleton for the palette slots, the part's bone count,
// and the part's stencil and depth-write options. What it does not know it
// asks the fallback (the node's own server).
class CDaxGrRenderState : public RShaderUniformServer {
public:
    static constexpr int32_t kPaletteSlots = 10;
    static constexpr int32_t kFirstPaletteId = 22;
    static constexpr int32_t kLastPaletteId = 30;
    static constexpr int32_t kBoneCountId = 32;
    static constexpr uint8_t kStencilReference = 0x80;

    CDaxGrRenderState();
    ~CDaxGrRenderState() override;
    CDaxGrRenderState(const CDaxGrRenderState&) = delete;
    CDaxGrRenderState& operator=(const CDaxGrRenderState&) = delete;

    // Fresh options and slots for a skeleton; with makePalette, two zeroed
    // palette buffers of one 3x4 matrix per bone.
    void setup(RShaderUniformServer* fallback, const RBoneAnimeState* skeleton, bool makePalette);
    void releasePalette();
    // Type 3 depth writes off, 4 stencil on/off with its reference, 5 stencil mode.
    void setOption(int32_t type, int32_t value);

    const float* findUniformData(int32_t id) const override;
    int32_t getUniformInt(int32_t id) const override;
    bool hasUniformFlag(int32_t id) const override;

    // The attribute record of the part being drawn (at least 4 bytes: its
    // flags word at byte 2 holds the bone count in bits 4-7); null for none.
    void setCurrentPart(const uint8_t* attributes) { m_partAttributes = attributes; }
    void setPaletteSlot(int32_t slot, int16_t bone) { m_paletteSlots[static_cast<size_t>(slot)] = bone; }
    int16_t paletteSlot(int32_t slot) const { return m_paletteSlots[static_cast<size_t>(slot)]; }

    int32_t stencilMode() const { return m_stencilMode; }
    bool stencilOn() const { return m_stencilOn; }
    uint8_t stencilReference() const { return m_stencilReference; }
    uint8_t boneCount() const { return m_boneCount; }
    const RBoneAnimeState* skeleton() const { return m_skeleton; }
    RShaderUniformServer* fallback() const { return m_fallback; }
    const rs_ptr<RUniformBuffer>& paletteBuffer(int32_t i) const { return m_palette[static_cast<size_t>(i)]; }
    uint8_t* currentPalette() const { return m_currentPalette; }

private:
    void clearPalette();

    int32_t m_stencilMode = 0;
    bool m_stencilOn = false;
    uint8_t m_stencilReference = kStencilReference;
    uint8_t m_boneCount = 0;
    const uint8_t* m_partAttributes = nullptr;
    const RBoneAnimeState* m_skeleton = nullptr;
    RShaderUniformServer* m_fallback = nullptr;
    std::array<int16_t, kPaletteSlots> m_paletteSlots{};
    std::array<uint8_t*, 2> m_paletteData{};
    uint8_t* m_currentPalette = nullptr;
    std::array<rs_ptr<RUniformBuffer>, 2> m_palette;
};
