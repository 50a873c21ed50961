#pragma once

#include <cstdint>

#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RSprite.h"
#include "layout/LAnimeData.h"

// A sprite that shows the frames of one animation of an LAnimeData and can
// play them over time.
class LAnimeSprite : public RSprite {
public:
    LAnimeSprite(const rs_ptr<LAnimeData>& data, uint16_t viewId, int32_t priority);
    ~LAnimeSprite() override = default;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Shows the frame at the frame position.
    void applyFrame();
    // The playback step (on the geometry pass), then the sprite's own update.
    bool update(float frameTime, int32_t pass) override;
    // The playback step alone.
    void advance(float frameTime);

    const rs_ptr<LAnimeData>& data() const { return m_data; }
    const LAnimeFrame& currentFrame() const { return m_frame; }
    bool hasFrame() const { return m_hasFrame; }

    bool playing = false;
    bool loop = false;
    int16_t animation = 0;
    float time = 0.0f;
    float framePosition = 0.0f;

private:
    rs_ptr<LAnimeData> m_data;
    LAnimeFrame m_frame;
    bool m_hasFrame = false;
};
