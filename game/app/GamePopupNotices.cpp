/*
 * Shows queued text notices in a column, moving each through entering, shown and leaving by a
 * countdown timer. step() counts the timers down and calls advance() on those at zero, which
 * starts the next phase and its layer behaviours. The displayed count and the entering flag are
 * shared by all notices and decide when a waiting one may start.
 */
#include "game/app/GamePopupNotices.h"

#include "game/app/GameSystemMessage.h"
#include "layout/LLayerBehavior.h"

#include <array>

namespace {

// Notices stand in a column at the right edge, one row per shown notice,
// and slide in from past the edge.
constexpr float kColumnX = 1080.0f;
constexpr float kFirstRowY = 80.0f;
constexpr float kRowHeight = 72.0f;
constexpr float kSlideDistance = 240.0f;

void startBehaviours(const rs_ptr<LLayer>& layer, float x, float y)
{
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(layer, GamePopupNotices::kEnterSteps, 0.0f, 1.0f));
    LLayerBehavior::link(new LLayerBehavior_movePos(layer, x + kSlideDistance, y, x, y, GamePopupNotices::kEnterSteps));
}

std::array<rs_ptr<LLayer>, 2> layersOf(const GamePopupNotice& notice)
{
    // Either layer is null until the notice has entered, so users of the pair test for null.
    return {notice.frame, notice.textLayer};
}

void releaseLayers(GamePopupNotice& notice)
{
    for (const rs_ptr<LLayer>& layer : layersOf(notice)) {
        if (layer) {
            layer->setVisible(false);
            // The behaviours were linked with this layer, so they are removed before the notice
            // lets go of it.
            LLayerBehavior::removeAllForLayer(layer);
        }
    }
    notice.frame = nullptr;
    notice.textLayer = nullptr;
}

} // namespace

void GamePopupNotices::add(std::u16string text)
{
    GamePopupNotice notice;
    notice.text = std::move(text);
    m_queue.push_back(std::move(notice));
}

void GamePopupNotices::enter(GamePopupNotice& notice, const FrameDataSource& frameData)
{
    notice.active = true;
    m_entering = true;
    // The row is the number of notices displayed so far: with two, y is 80 + 72 * 2 = 224.
    const float y = kFirstRowY + kRowHeight * static_cast<float>(m_displayed);
    ++m_displayed;
    notice.frame = makeTextFrame(frameData(), kPriority);
    notice.textLayer = makeMessageText(kPriority);
    layOutFramedText(*notice.frame, *notice.textLayer, notice.text, kColumnX, y);
    startBehaviours(notice.frame, notice.frame->x(), notice.frame->y());
    startBehaviours(notice.textLayer, notice.textLayer->x(), notice.textLayer->y());
    notice.timer = kEnterSteps;
    notice.state = GamePopupNotice::kEntering;
}

void GamePopupNotices::advance(GamePopupNotice& notice, const FrameDataSource& frameData)
{
    switch (notice.state) {
    case GamePopupNotice::kQueued:
        if (!m_entering && m_displayed < kMaxDisplayed)
            enter(notice, frameData);
        break;
    case GamePopupNotice::kEntering:
        // Cleared in the middle of step()'s loop, so the next queued notice can enter in this same
        // step; a full queue thus enters at 30-step intervals.
        m_entering = false;
        notice.timer = kShowSteps;
        notice.state = GamePopupNotice::kShown;
        break;
    case GamePopupNotice::kShown:
        for (const rs_ptr<LLayer>& layer : layersOf(notice))
            LLayerBehavior::link(new LLayerBehavior_changeAlpha(layer, kLeaveSteps, 1.0f, 0.0f));
        notice.timer = kLeaveSteps;
        notice.state = GamePopupNotice::kLeaving;
        break;
    case GamePopupNotice::kLeaving:
        notice.finished = true;
        break;
    default:
        break;
    }
}

void GamePopupNotices::step(const FrameDataSource& frameData)
{
    // The loop holds references into the queue, so the frame data source must not call add() or
    // clear().
    for (GamePopupNotice& notice : m_queue) {
        if (notice.timer > 0)
            --notice.timer;
        // A queued notice has timer 0 and so asks to enter at each step. Once entered, it is
        // finished after 30 + 180 + 30 = 240 steps.
        if (notice.timer == 0 && !notice.finished)
            advance(notice, frameData);
    }
    // Notices enter in queue order and last equally long, so the finished ones stand at the front.
    // The count drops only after the loop, so a seventh notice waiting for room enters one step
    // later.
    size_t done = 0;
    while (done < m_queue.size() && m_queue[done].finished) {
        releaseLayers(m_queue[done]);
        --m_displayed;
        ++done;
    }
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(done));
}

void GamePopupNotices::clear()
{
    for (GamePopupNotice& notice : m_queue)
        releaseLayers(notice);
    m_queue.clear();
    m_displayed = 0;
    m_entering = false;
}
