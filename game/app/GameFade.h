#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RSprite.h"

#include <cstdint>

// The colour fade over the whole picture: a white sprite on "uiWorld0",
// scaled past every edge and tinted with the fade's colour. One fade serves
// every screen index.
class GameFade {
public:
    static constexpr int32_t kDrawOrder = 10;
    static constexpr int32_t kTextureSize = 16;

    // Covers with the colour over `frames` steps; 0 covers at once.
    void fadeOut(float r, float g, float b, float a, int32_t frames);
    // Uncovers over `frames` steps; an uncovered screen is cleared at once.
    void fadeIn(int32_t frames);
    // Uncovers at once, whatever runs, so that what is behind shows.
    void lift();
    // The game's set-up: the cover sprite made, hidden until a fade shows it.
    void createSprite();
    // The game's teardown: nothing covered or running, the cover sprite gone.
    void release();
    // One fixed step of a running fade.
    void step();

    bool isFading() const { return m_busy; }
    bool isCovered() const { return m_covered; }
    float alpha() const { return m_alpha; }
    bool isShown() const { return m_shown; }
    // Null until the set-up or the first fade finds the screen.
    const rs_ptr<RSprite>& sprite() const { return m_sprite; }

private:
    void show(float alpha);
    void hide();
    void finish();

    bool m_covered = false;
    bool m_busy = false;
    int32_t m_duration = 0;
    int32_t m_counter = 0;
    float m_colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_alpha = 0.0f;
    bool m_shown = false;
    rs_ptr<RSprite> m_sprite;
};
