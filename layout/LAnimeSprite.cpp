/*
 * Plays an animation by turning elapsed time into a frame position and showing that frame's part
 * of its texture. update() calls advance() on the geometry pass, and advance() ends in
 * applyFrame(). Code that sets animation or framePosition on a stopped sprite must call
 * applyFrame() itself.
 */
#include "layout/LAnimeSprite.h"

#include <algorithm>

#include "layout/LSpriteLook.h"

constinit RObjectPool LAnimeSprite::s_pool;

LAnimeSprite::LAnimeSprite(const rs_ptr<LAnimeData>& data, uint16_t viewId, int32_t priority)
    : RSprite(0), m_data(data)
{
    LSpriteLook::placeOnView(*this, viewId, priority);
}

void LAnimeSprite::applyFrame()
{
    if (!m_data || !m_data->isLoaded())
        return;
    // Animation -1 means show nothing, and the texture is dropped.
    if (animation == -1) {
        m_hasFrame = false;
        setTexture(nullptr);
        return;
    }
    const uint16_t anime = static_cast<uint16_t>(animation);
    // With no frames this is 0, and getFrame() below then fails. Otherwise the position is clamped
    // and its fraction cut: 2.7 shows frame 2.
    const float last = static_cast<float>(std::max(0, m_data->getFrameCount(anime) - 1));
    const uint16_t number = static_cast<uint16_t>(std::clamp(framePosition, 0.0f, last));
    m_hasFrame = m_data->getFrame(m_frame, anime, number);
    if (!m_hasFrame)
        return;
    const rs_ptr<RTexture> frameTexture = m_data->getTexture(m_frame.texture);
    setTexture(frameTexture);
    if (!frameTexture)
        return;
    const float w = m_frame.width ? m_frame.width : frameTexture->imageWidth();
    const float h = m_frame.height ? m_frame.height : frameTexture->imageHeight();
    setSourceRect(m_frame.x, m_frame.y, w, h);
}

void LAnimeSprite::advance(float frameTime)
{
    if (!playing)
        return;
    time += frameTime;
    const uint16_t anime = static_cast<uint16_t>(animation);
    LAnimeFrame frame;
    if (m_data && m_data->getFrame(frame, anime, static_cast<uint16_t>(std::max(0.0f, framePosition)))) {
        // A delay of 0 is passed by any time and steps by 1: one frame per update.
        const float delay = frame.delay;
        const float step = frame.delay ? delay : 1.0f;
        // Strictly greater, so a time equal to the delay still holds the frame. With delay 3 and
        // time 7 it steps twice and leaves 1; the starting frame's delay serves for every step.
        while (time > delay) {
            time -= step;
            framePosition += 1.0f;
        }
    } else {
        framePosition = 0.0f;
    }
    const uint16_t count = m_data ? m_data->getFrameCount(anime) : 0;
    // Past the end a loop restarts at frame 0, while a single run stays on its last frame and
    // stops.
    if (framePosition >= count) {
        if (loop) {
            framePosition = 0.0f;
        } else {
            framePosition = static_cast<float>(std::max(0, count - 1));
            playing = false;
        }
        time = 0.0f;
    }
    applyFrame();
}

bool LAnimeSprite::update(float frameTime, int32_t pass)
{
    // The screen calls every object once per pass; the clock steps once a frame.
    if (pass & kPassGeometry)
        advance(frameTime);
    return RSprite::update(frameTime, pass);
}
