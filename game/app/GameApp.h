#pragma once

#include "engine/app/RAppBase.h"
#include "game/app/EffectLoader.h"
#include "game/app/GameAppCaches.h"
#include "game/app/GameCountdown.h"
#include "game/app/GameErrorHook.h"
#include "game/app/GameFade.h"
#include "game/app/GameFastForward.h"
#include "game/app/GameLoadingIcon.h"
#include "game/app/GameModeStack.h"
#include "game/app/GamePopupNotices.h"
#include "game/app/GameScriptData.h"
#include "game/app/GameSystemMessage.h"
#include "game/app/GameTransition.h"
#include "engine/render/RCaptureUtil.h"
#include "engine/render/RFont.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RWorldNode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RFileLoader;
class LGameData;

// Sees every set-up and teardown step by name before it runs; false skips
// it (tests keep the process alive past the last teardown step this way).
using GameAppStepHook = std::function<bool(std::string_view step)>;

// The game's application object. Every game subsystem reaches it through
// instance(); its set-up runs inside the application's initialisation.
class GameApp : public RAppBase {
public:
    GameApp();
    ~GameApp() override;

    // The base's error box, the fade lifted, and the in-game dialog.
    void showError(const std::u16string& caption, const std::u16string& text) override;
    // The base initialisation (adapter callbacks), then the game's set-up
    // steps in their fixed order.
    void initialize() override;
    // The teardown steps; the last ends the process with status 3.
    void terminate() override;
    // The object pools of the engine and layout classes.
    static void registerObjectPools();
    static void setStepHook(GameAppStepHook hook);

    // The 3D world, its camera and the three UI screens.
    void createUiWorlds();
    // Preset 0..2 on the camera, in the world or orbiting the pivot; false,
    // with nothing changed, for another index.
    static bool applyCameraPreset(RWorldNode* world, RCameraNode* camera, int32_t preset, RNode* pivot);
    // Screen 0 only: bg, the world unless a movie plays, ui, fg.
    void draw(int32_t screen) override;
    void loadDefaultFonts();
    // A package that cannot be read leaves the message font null.
    void loadMessageFont(int32_t language);
    // Fonts, story pictures and guide bar for another language.
    void setLanguage(int32_t language);
    int32_t language() const { return m_language; }

    // The movie player's playing byte: the world is not drawn nor stepped.
    static bool isMoviePlaying();

    static RWorldNode* world();
    static RCameraNode* worldCamera();
    static R2dScreen* uiScreen(uint16_t id);
    static RFont* defaultFont();
    static RFont* debugFont();
    static RFont* messageFont();
    static RFileLoader* rootLoader();
    const std::u16string& version() const { return m_version; }
    const std::u16string& libraryVersion() const { return m_libraryVersion; }
    RCaptureUtil& capture() { return m_capture; }
    // The button glyphs the message font draws from anime data 2, in frame order.
    static constexpr int32_t kButtonGlyphCount = 28;
    static const char16_t kButtonGlyphs[kButtonGlyphCount + 1];

    // The one game application, or null.
    static GameApp* instance();

    // The frame work: the play clock and the modes' frame hooks, the fixed
    // steps, then the draw hooks and the layers' draw step.
    void preUpdate(float scaledSpeed, float rawSpeed) override;
    void update() override;
    void updateModes();
    void endFrame(float frameTime) override;
    bool requestChangeMode(GameModeId id) { return m_modes.requestChangeMode(id); }
    bool pushSubMode(LSubMode* subMode) { return m_modes.pushSubMode(subMode); }
    void updateTopSubMode() { m_modes.updateTopSubMode(); }
    GameModeStack& modes() { return m_modes; }
    GameScriptData& scriptData() { return m_scriptData; }
    // Whether the arcade credit overlay may show.
    bool isCreditScreen() const;
    // Heartbeats go out this often while playing online.
    static constexpr int32_t kHeartbeatPeriod = 18000;
    // The end-of-game save gives up after this long.
    static constexpr uint32_t kEndGameSaveDeadlineMs = 10000;
    bool isRebindLatched() const { return m_rebindLatched; }
    GameFastForward& fastForward() { return m_fastForward; }
    GameCountdown& countdown() { return m_countdown; }

    // The colour fade; every screen index means the one picture.
    void fadeOut(int32_t screen, float r, float g, float b, float a, int32_t frames);
    void fadeOutBlack(int32_t screen, int32_t frames) { fadeOut(screen, 0.0f, 0.0f, 0.0f, 1.0f, frames); }
    void fadeOutWhite(int32_t screen, int32_t frames) { fadeOut(screen, 1.0f, 1.0f, 1.0f, 1.0f, frames); }
    void fadeIn(int32_t screen, int32_t frames);
    bool isFading(int32_t screen) const;
    GameFade& fade() { return m_fade; }

    // The transition animation between screens, kinds 0..2; uncovering also
    // lifts the colour fade at once.
    void playTransitionOut(int32_t kind);
    void playTransitionIn(int32_t kind);
    bool isTransitionPlaying() const { return m_transition.isPlaying(); }
    // The older name of the same test, which screens wait on.
    bool isTransitionFinished() const { return isTransitionPlaying(); }
    GameTransition& transition() { return m_transition; }
    void showLoadingIcon(int32_t kind) { m_loadingIcon.show(kind); }
    GameLoadingIcon& loadingIcon() { return m_loadingIcon; }
    void showSystemMessage(std::u16string_view text);
    void hideSystemMessage() { m_systemMessage.hide(); }
    const GameSystemMessage& systemMessage() const { return m_systemMessage; }
    using PopupNotice = GamePopupNotice;
    void updatePopupNotices();
    GamePopupNotices& popupNotices() { return m_notices; }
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
    // Runs the step unless the hook skips it.
    bool step(std::string_view name);
    void readAppInfo();
    void resetScriptData();
    void setupServices();
    void setupGameServer();
    // The process-wide handles, in teardown order.
    void releaseFonts();
    void releaseWorlds();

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
    // The system message window with the popup notices; the loading icon
    // and the transition layer; all of them again at teardown.
    void setupMessageLayers();
    void setupLoadingLayers();
    void releaseScreenLayers();
    // The platform's per-frame work, or the end of the game.
    void runPlatformFrame();
    void endGame();
    void stepHeartbeat();
    // The story scene's script and pictures, while its layers are shown.
    void stepStoryScript();
    // F5 rebuilds the input bindings once per press.
    void stepRebindKey();
    // With the input manager's full-screen setting: the picture size held
    // while full screen, full screen left once the adapter is windowed.
    void keepFullScreen();
    // The steps that stand still while a movie plays or the continue
    // countdown runs; the capture alone goes on under the countdown.
    void stepUnlessHeld();
    // The world camera follows its target and the world's nodes animate;
    // at the frame's end their geometry moves and the draw list is rebuilt.
    static void stepWorld();
    static void updateWorldGeometry(float time);

    GameModeStack m_modes;
    GameScriptData m_scriptData;
    GameFade m_fade;
    GameFastForward m_fastForward;
    GameCountdown m_countdown;
    GameErrorHook m_errorHook;
    GameTransition m_transition;
    GameLoadingIcon m_loadingIcon;
    GameSystemMessage m_systemMessage;
    GamePopupNotices m_notices;
    // Fractional frames of play not yet counted in the script data.
    float m_playTime = 0.0f;
    int32_t m_heartbeat = 0;
    bool m_rebindLatched = false;
    void setupEffectLoader();

    GameAppCaches m_caches;
    rs_ptr<EffectLoader> m_effectLoader;
    std::u16string m_version;
    std::u16string m_libraryVersion;
    int32_t m_language = 4;
    // Always capturing from set-up on, for the transitions.
    RCaptureUtil m_capture;
};
