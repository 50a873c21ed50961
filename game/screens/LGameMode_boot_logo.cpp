/*
 * Plays two logos one after the other and then hands over to the prologue event or the title.
 * `enter` loads the textures and sets the screen black; after that each `update` runs one step,
 * with 1000 and 1010 putting up a logo and 1001 and 1011 timing it. Step 3000 chooses the next
 * mode. `update` looks at the Start button only after the step has run, and only if that step did
 * not finish the mode.
 */
#include "game/screens/LGameMode_boot_logo.h"

#include <mutex>

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTexture.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "layout/LImageLayer.h"
#include "script/TatManager.h"

namespace {

constexpr uint32_t kButtonA = 0x1;
constexpr uint32_t kButtonStart = 0x800;
constexpr int32_t kMusicFadeMs = 30;
constexpr int32_t kLogoPriority = 11;
constexpr const char16_t* kFirstLogoPath = u"/spec_win/ui/logo/lumo_logo_720p.rtex";
constexpr const char16_t* kSecondLogoPath = u"/spec_win/ui/logo/qmd_logo720p.rtex";
constexpr const char16_t* kPrologue = u"quest/prologue.txt";

LGameMode* createBootLogo()
{
    return new LGameMode_boot_logo();
}

}

void LGameMode_boot_logo::install()
{
    LGameMode::registerCreator(kGameModeBootLogo, createBootLogo);
}

void LGameMode_boot_logo::enter()
{
    m_step = 0;
    GameSound::stopBgm(kMusicFadeMs);
    GameSound::stopAllSe();

    if (RGraphicContext* context = RGraphicContext::instance())
        m_black = context->getBlackTexture();
    m_firstLogo = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, kFirstLogoPath);
    m_secondLogo = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, kSecondLogoPath);
    // Checked before the textures are used below. No case of `runStep` handles kIdleStep, so with
    // a texture missing no logo is shown and the steps stop advancing.
    if (!m_black || !m_firstLogo || !m_secondLogo) {
        m_step = kIdleStep;
        return;
    }
    {
        // Nearest-neighbour: the logos are drawn at their natural size.
        std::lock_guard guard(RTexture::lock());
        for (RTexture* texture : {m_firstLogo.get(), m_secondLogo.get(), m_black.get()})
            texture->setFilter(RTEXTURE_FILTER_NEAREST);
    }
    // A black screen at once, in 0 frames, so that the first logo's fade-in starts from black.
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    if (LGameData* data = LGameData::instance())
        data->setStartRequested(false);
}

void LGameMode_boot_logo::showLogo(const rs_ptr<RTexture>& texture)
{
    m_layer = new LImageLayer(0, kLogoPriority, texture);
    if (GameApp* app = GameApp::instance())
        app->fadeIn(1, kFadeFrames);
    // Each logo is timed from its own start; `stepLogoTimer` counts up from here, and its first
    // call sees 1.
    m_frame = 0;
}

bool LGameMode_boot_logo::stepLogoTimer()
{
    GameApp* app = GameApp::instance();
    const int32_t n = ++m_frame;
    if (n >= kLogoFrames) {
        // Full white at once, from which the next logo fades in.
        if (app)
            app->fadeOut(1, 1.0f, 1.0f, 1.0f, 1.0f, 0);
        return true;
    }
    if (n >= kFirstSkipFrame && n < kFadeStartFrame && RInputUtil::isTriggered(0, kButtonA)) {
        // Jumping the counter gives a skipped logo the same ending as a full one. The next call
        // sees 301, so the branch for frame 300 does not start a second fade. Skipped on frame 35,
        // the logo is over 60 calls later, as if it had reached frame 300 by itself.
        m_frame = kFadeStartFrame;
        if (app)
            app->fadeOutWhite(1, kFadeFrames);
    } else if (n == kFadeStartFrame) {
        if (app)
            app->fadeOutWhite(1, kFadeFrames);
    }
    return false;
}

int32_t LGameMode_boot_logo::runStep()
{
    switch (m_step) {
    case 0:
        m_step = 1000;
        break;
    case 1000:
        showLogo(m_firstLogo);
        m_step = 1001;
        break;
    case 1001:
        if (stepLogoTimer())
            m_step = 1010;
        break;
    case 1010:
        showLogo(m_secondLogo);
        m_step = 1011;
        break;
    case 1011:
        if (stepLogoTimer())
            m_step = 3000;
        break;
    case 3000: {
        const std::u16string path = RResourceUtil::scriptPath(kPrologue);
        if (LGameData* data = LGameData::instance())
            data->longPlayTime = 0;
        // The event mode is chosen only when the script could be set; otherwise the title follows
        // directly.
        const GameModeId next = TatManager::setEventScript(path, kGameModeTitle) ? kGameModeTatEvent : kGameModeTitle;
        if (GameApp* app = GameApp::instance())
            app->requestChangeMode(next);
        return 1;
    }
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_boot_logo::update()
{
    if (exitRequested)
        return 1;
    // Returns before the Start check, so a finished mode does not request a second change in the
    // same update.
    if (runStep())
        return 1;
    GameApp* app = GameApp::instance();
    if (app && app->isCreditScreen() && RInputUtil::isTriggered(0, kButtonStart)) {
        LGameData* data = LGameData::instance();
        if (data) {
            data->setStartRequested(true);
            // The flag is read back, and the title is requested only if the start request was
            // really taken.
            if (data->isStartRequested()) {
                app->requestChangeMode(kGameModeTitle);
                return 1;
            }
        }
    }
    return 0;
}
