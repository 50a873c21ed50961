#pragma once

#include "engine/app/RAppBase.h"
#include "game/app/EffectLoader.h"
#include "game/app/GameAppCaches.h"

// The game's application object. Every game subsystem reaches it through
// instance(); its set-up runs inside the application's initialisation.
class GameApp : public RAppBase {
public:
    GameApp();
    ~GameApp() override;

    // The base initialisation (adapter callbacks), 60 frames a second and
    // the game's set-up.
    void initialize() override;
    // Releases the render pipeline, then the base teardown.
    void terminate() override;

    // The one game application, or null.
    static GameApp* instance();

    // The rows of the anime-data and SS-data tables, loaded on first use
    // and shared while someone holds them; null for a row outside the table
    // or a file that cannot be read.
    rs_ptr<LAnimeData> getAnimeData(rs_ptr<LAnimeData>& out, int32_t row);
    rs_ptr<RMemBlock> loadAnimeData(rs_ptr<RMemBlock>& out, int32_t row);
    rs_ptr<RMemBlock> getSsData(rs_ptr<RMemBlock>& out, int32_t row);
    // Loads and holds the preloaded rows; the SS layers reach the SS table from now on.
    void preloadCaches();
    void releaseCaches();

    // Made at set-up; null before.
    EffectLoader* effectLoader() const { return m_effectLoader.get(); }
    // Once slots 1 to 50 of the effect loader have settled.
    bool isEffectPreloadDone();

private:
    // GPU objects live one frame past their last user; the render pipeline
    // is built, then the frame pacing set and the clear colour opaque black.
    void setupPipeline();
    // Vertical sync off and sleep pacing: each tick sleeps out the rest of
    // the 59.94-Hz period.
    void setupFramePacing();
    // GLSL shaders in place of the fixed-function ones when the shading
    // language is 1.30 or later.
    void switchShadersOn();
    // Players read their virtual devices from now on, as "joystick.ini"
    // assigns them (when there is one).
    void setupInput();
    void setupEffectLoader();

    GameAppCaches m_caches;
    rs_ptr<EffectLoader> m_effectLoader;
};
