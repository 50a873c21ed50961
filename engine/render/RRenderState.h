#pragma once

#include <cstdint>

// The cached GL raster state, and the request a drawable fills to change it.
// Setting a field through merge or setBlendMode marks only the groups whose
// GL state really changes; apply sends the marked groups and nothing else.
struct RRenderState {
    // Dirty group bits.
    static constexpr uint16_t kFrontFace = 0x01;
    static constexpr uint16_t kCull = 0x02;
    static constexpr uint16_t kDepth = 0x04;
    static constexpr uint16_t kAlphaTest = 0x08;
    static constexpr uint16_t kBlend = 0x10;
    static constexpr uint16_t kStencil = 0x20;
    static constexpr uint16_t kAll = 0x3F;

    static constexpr uint8_t kAlphaReference = 0x7F;
    // The blend mode that chooses the last row.
    static constexpr int32_t kBlendModeRow8 = 32;

    uint16_t dirty = 0;
    // 1 clockwise, anything else counter-clockwise.
    uint8_t frontFace = 0;
    // 0 cull back faces, 1 front faces, 2 none.
    uint8_t cullMode = 0;
    uint8_t depthWriteOff = 0;
    // Index into the depth-function table; 8 and above mean always.
    uint8_t depthFunction = 5;
    // 0: the depth function is always, whatever the index.
    uint8_t depthFunctionOn = 0;
    uint8_t depthTest = 1;
    uint8_t alphaTest = 0;
    // Compared by merge; GL's reference follows from the depth state.
    uint8_t alphaReference = kAlphaReference;
    // Bits 0-2 the blend row (32: row 8); bit 3 alpha test and bit 4 depth
    // writes for setBlendMode.
    int32_t blendMode = 0;
    uint8_t stencilMode = 0;
    uint8_t stencilTest = 0;
    // Rows of the stencil-operation table, 0 to 3.
    uint8_t frontStencilOp = 0;
    uint8_t backStencilOp = 0;

    // The blend row a mode chooses.
    static int32_t blendRow(int32_t mode) { return mode == kBlendModeRow8 ? 8 : mode & 7; }

    // Takes the request's values, marking the groups they change, then its
    // own dirty bits. Also restores a saved copy.
    void merge(const RRenderState& request);
    void setDefaults();
    // Blend, alpha test and depth writes from one blend-mode word.
    void setBlendMode(int32_t mode);
    // Sends the dirty groups to GL and clears their bits.
    void apply();

private:
    void applyCull() const;
    void applyBlend() const;
    void applyAlphaTest() const;
    void applyDepth() const;
    void applyStencil() const;
};
