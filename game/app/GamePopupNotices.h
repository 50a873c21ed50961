#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LAnimeData.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One queued popup notice: it waits, enters, shows and leaves.
struct GamePopupNotice {
    static constexpr int32_t kQueued = 0;
    static constexpr int32_t kEntering = 100;
    static constexpr int32_t kShown = 200;
    static constexpr int32_t kLeaving = 1000;

    bool active = false;
    bool finished = false;
    int32_t state = kQueued;
    int32_t timer = 0;
    std::u16string text;
    rs_ptr<LFrameLayer> frame;
    rs_ptr<LTextLayer> textLayer;
};

// The queue of popup notices, stepped once per fixed step; at most six show
// at a time and one enters at a time.
class GamePopupNotices {
public:
    static constexpr int32_t kMaxDisplayed = 6;
    static constexpr int32_t kEnterSteps = 30;
    static constexpr int32_t kShowSteps = 180;
    static constexpr int32_t kLeaveSteps = 30;
    static constexpr int32_t kPriority = 5;

    GamePopupNotices() { m_queue.reserve(32); }

    void add(std::u16string text);
    // The frame data of entering notices, asked for only when one enters.
    using FrameDataSource = std::function<rs_ptr<LAnimeData>()>;

    // One step of every notice.
    void step(const FrameDataSource& frameData);
    // Drops every notice with its layers.
    void clear();

    const std::vector<GamePopupNotice>& queue() const { return m_queue; }
    int32_t displayedCount() const { return m_displayed; }

private:
    void enter(GamePopupNotice& notice, const FrameDataSource& frameData);
    void advance(GamePopupNotice& notice, const FrameDataSource& frameData);

    std::vector<GamePopupNotice> m_queue;
    int32_t m_displayed = 0;
    bool m_entering = false;
};
