#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RSprite.h"
#include "layout/LAnimeData.h"
#include "layout/LLayer.h"
#include "layout/LSsBlock.h"

class R2dScreen;

// Plays an SS animation block in place: each frame draws its keys, each key
// one part through a sprite of its own. The parts' pictures come from the
// cell source.
class LSsLayer : public LLayer {
public:
    struct PartOverride {
        // 1 replaces a cell's texture, 2 a part's of one animation.
        uint16_t kind = 0;
        uint16_t cell = 0;
        uint16_t anime = 0;
        uint16_t part = 0;
        rs_ptr<RTexture> texture;
    };
    struct PartState {
        float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        int16_t values[3] = {0, 0, 0};
        // 255: no tint.
        uint16_t tintMarker = 255;
        uint16_t visible = 1;
        int16_t priority = 0;
    };

    LSsLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& cells, const rs_ptr<RMemBlock>& data);
    // The block of the application's SS table row; empty without one.
    LSsLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& cells, int32_t dataIndex);
    ~LSsLayer() override;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void setData(const rs_ptr<LAnimeData>& cells, const rs_ptr<RMemBlock>& data);
    void bindData(const rs_ptr<LAnimeData>& cells);
    // anime -1: the current animation. An animation the block lacks does nothing.
    void playRange(int16_t anime, int16_t endMode);
    void play(int16_t anime, int16_t endMode);
    void setStillFrame(int16_t anime, float frame);
    // Play state 4: the next update rests the layer and hides it.
    void stop()
    {
        if (!m_empty)
            m_playState = 4;
    }
    uint16_t getLastFrame(int16_t anime) const;
    int16_t getPlayState() const { return m_empty ? 0 : m_playState; }
    // Screens set a state directly: 1 plays on from a stop frame, 4 stops
    // on the next update.
    void setPlayState(int16_t state) { m_playState = state; }
    void setFramePosition(float frame) { m_framePosition = frame; }
    using LLayer::setOffset;
    void setOffset(float x, float y);
    bool setPartVisible(std::string_view name, bool visible);
    bool setPartPriority(std::string_view name, int16_t priority);
    bool showOnlyResultWindow();
    void setPartOverride(uint16_t cell, const rs_ptr<RTexture>& texture);
    void setPartOverrideByName(int16_t anime, std::string_view name, const rs_ptr<RTexture>& texture);
    void clearPartOverrides();
    const std::vector<PartOverride>& partOverrides() const { return m_overrides; }
    void resetParts();

    void update() override;
    void attachToView(uint16_t) override { m_transformChanged = true; }
    void onRenderingIdChanged(int32_t) override { m_transformChanged = true; }
    void onRenderGroupChanged(int32_t) override { m_transformChanged = true; }
    void onVisibleChanged(bool visible) override;
    void onPriorityChanged(int32_t priority) override;
    void onScaleChanged(float sx, float sy) override;

    bool isEmpty() const { return m_empty; }
    int32_t dataIndex() const { return m_dataIndex; }
    const std::vector<rs_ptr<RSprite>>& sprites() const { return m_sprites; }
    float framePosition() const { return m_framePosition; }
    int16_t anime() const { return m_anime; }

    // Set by screens directly.
    uint16_t startDelay = 0;
    int32_t stopFrame = -1;
    float speed = 1.0f;
    int16_t direction = 0;
    // 0..4: 1 and 2 halve the source and the positions, 3 and 4 the scale
    // and the positions; 2 and 4 then shift by (-40, -16).
    int32_t resolutionMode = 0;
    bool flipX = false;
    bool flipY = false;
    bool overrideAllAnimations = false;
    std::vector<PartState> partStates;
    float loopFrame = 0.0f;
    float startFrame = 0.0f;
    float endFrame = 0.0f;

private:
    // The animation a call names (-1 for the current one), or -1 when it has no such animation.
    int16_t playableAnime(int16_t anime) const;
    void makeSprites();
    void releaseSprites();
    void applyEndMode();
    void redraw();
    void drawFrame(uint16_t frame);
    bool drawKey(RSprite& sprite, R2dScreen* screen, const LSsBlock::Key& key);
    // The part's texture, held by its override or by the cell data; cell is
    // the part's cell.
    RTexture* keyTexture(uint16_t part, uint16_t cell, bool& fromOverride) const;
    void hideSprites();
    int32_t findPart(int32_t anime, std::string_view name) const;

    std::vector<rs_ptr<RSprite>> m_sprites;
    rs_ptr<LAnimeData> m_cells;
    rs_ptr<RMemBlock> m_data;
    bool m_empty = true;
    std::vector<PartOverride> m_overrides;
    LSsBlock m_block;
    int32_t m_dataIndex = -1;
    int16_t m_ssOffsetX = 0;
    int16_t m_ssOffsetY = 0;
    float m_layerScaleX = 1.0f;
    float m_layerScaleY = 1.0f;
    float m_framePosition = 0.0f;
    int16_t m_anime = 0;
    int16_t m_animeCount = 0;
    int16_t m_playState = 0;
    int16_t m_endMode = 0;
    bool m_transformChanged = false;
    bool m_shownVisible = true;
    float m_lastShownFrame = -1.0f;
    float m_lastAlpha = -1.0f;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
};
