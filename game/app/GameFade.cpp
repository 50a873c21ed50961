/*
 * Runs a colour cover over the screen by changing one sprite's alpha. fadeOut and fadeIn only set
 * the direction, length and starting alpha; step then moves the alpha each frame until finish
 * settles it. m_covered holds the state being headed for, so it also tells step and finish which
 * way the fade runs.
 */
#include "game/app/GameFade.h"

#include "engine/app/RAppBase.h"
#include "engine/render/RGraphicContext.h"

namespace {

rs_ptr<RSprite> makeCoverSprite()
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context || context->screenCount() < 1)
        return nullptr;
    rs_ptr<RSprite> sprite =
        RSprite::createOnScreen(0, 0, GameFade::kDrawOrder, context->getWhiteTexture(), -GameFade::kTextureSize,
                                -GameFade::kTextureSize, 0, 0, GameFade::kTextureSize, GameFade::kTextureSize, 1.0f,
                                1, 0, RVector4{1.0f, 1.0f, 1.0f, 1.0f});
    if (!sprite)
        return nullptr;
    const RAppRect rect = context->screenRect(0);
    const float size = static_cast<float>(GameFade::kTextureSize);
    // The added 2 gives one spare texture width per side: 1280 / 16 + 2 = 82, or 1312 pixels
    // starting at -16.
    sprite->setScaleXY(static_cast<float>(rect.x1 - rect.x0) / size + 2.0f,
                       static_cast<float>(rect.y1 - rect.y0) / size + 2.0f);
    return sprite;
}

void requestRedraw()
{
    if (RAppBase* app = RAppBase::instance())
        app->requestRedraw();
}

} // namespace

void GameFade::show(float alpha)
{
    m_alpha = alpha;
    m_shown = true;
    // Tried again on each call, as the sprite cannot be made before a screen exists.
    if (!m_sprite)
        m_sprite = makeCoverSprite();
    if (m_sprite) {
        m_sprite->setColor(m_colour[0], m_colour[1], m_colour[2], alpha);
        m_sprite->setVisible(true);
    }
}

void GameFade::hide()
{
    m_shown = false;
    if (m_sprite)
        m_sprite->setVisible(false);
}

void GameFade::fadeOut(float r, float g, float b, float a, int32_t frames)
{
    m_covered = true;
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    if (frames > 0) {
        m_busy = true;
        m_duration = frames;
        m_counter = 0;
        show(0.0f);
        return;
    }
    m_busy = false;
    show(a);
    requestRedraw();
}

void GameFade::fadeIn(int32_t frames)
{
    if (!m_covered) {
        hide();
        m_busy = false;
        return;
    }
    m_covered = false;
    m_busy = true;
    m_duration = frames;
    m_counter = 0;
    show(m_colour[3]);
}

void GameFade::lift()
{
    m_covered = false;
    m_busy = true;
    m_duration = 0;
    m_counter = 0;
    // The cover stays up until the next step, where the counter of 1 passes the duration of 0 and
    // finish hides it.
    show(m_colour[3]);
}

void GameFade::createSprite()
{
    if (!m_sprite)
        m_sprite = makeCoverSprite();
    // A fade begun before set-up keeps its cover visible.
    if (m_sprite && !m_shown)
        m_sprite->setVisible(false);
}

void GameFade::release()
{
    m_covered = false;
    m_busy = false;
    hide();
    m_sprite = nullptr;
}

void GameFade::step()
{
    if (!m_busy)
        return;
    ++m_counter;
    if (m_counter >= m_duration) {
        finish();
        return;
    }
    const float t = static_cast<float>(m_counter) / static_cast<float>(m_duration);
    const float a = m_colour[3];
    // With a full alpha of 1 and 4 frames, the first step gives 0.25 fading out and 0.75 fading
    // in.
    show(m_covered ? a * t : a - a * t);
}

void GameFade::finish()
{
    if (m_covered)
        show(m_colour[3]);
    else
        hide();
    m_busy = false;
    requestRedraw();
}
