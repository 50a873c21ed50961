/*
 * Builds a transition effect from a table of kinds and draws its frames over the live scene.
 * start() ends the running captures, has create() set up the effect and passes it to the app's
 * capture object. Each apply() call then draws one frame from `elapsed`, moves the time on and
 * returns false once the effect is over. Kind 1 fades by alpha, kind 2 bends the picture in a
 * wave, and later kinds wipe through a mask texture.
 */
#include "script/TatTransitionCaptureEffectFunc.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string>

#include "engine/fs/RResourceUtil.h"
#include "engine/render/RCaptureUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RSprite.h"
#include "game/app/GameApp.h"

namespace {

constexpr float kFrameMs = 16.666666f;
constexpr float kWaveStrength = 5.0f;
constexpr int32_t kCaptureMode = 4;
constexpr int32_t kWaveKind = 2;
constexpr int32_t kFirstMaskKind = 3;
constexpr std::u16string_view kMaskFolder = u"/spec_win/transition/";

struct KindInfo {
    std::u16string_view name;
    float softness;
};

// The index is the kind number, so the order has to agree with kWaveKind and kFirstMaskKind. From
// kind 3 on the name is also the mask's file name: kind 9 loads "/spec_win/transition/kesa.rtex".
constexpr std::array<KindInfo, TatTransitionCaptureEffectFunc::kKindCount> kKinds = {{
    {u"Normal", 0.0f},    {u"Cross", 256.0f},    {u"Water", 8.0f},     {u"ball_DU", 8.0f},   {u"BRD_LR", 1.0f},
    {u"BRD_SLR", 1.0f},   {u"focus_L", 8.0f},    {u"focus_m", 8.0f},   {u"focus_s", 8.0f},   {u"kesa", 32.0f},
    {u"mosaic", 8.0f},    {u"move_LR", 8.0f},    {u"move_RL", 8.0f},   {u"puch", 8.0f},      {u"puch_LR", 8.0f},
    {u"slash_UD", 8.0f},  {u"spiral_L", 8.0f},   {u"spiral_m", 8.0f},  {u"spiral_mz", 8.0f}, {u"spiral_s", 8.0f},
    {u"wipe_ur", 32.0f},  {u"wipe_ur_rv", 32.0f},
}};

rs_ptr<RTexture> whiteTexture()
{
    const RGraphicContext* context = RGraphicContext::instance();
    return context ? context->getWhiteTexture() : nullptr;
}

}

int32_t TatTransitionCaptureEffectFunc::findKind(std::u16string_view name)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (kKinds[size_t(kind)].name == name)
            return kind;
    }
    return -1;
}

rs_ptr<TatTransitionCaptureEffectFunc> TatTransitionCaptureEffectFunc::create(int32_t kind, int32_t duration)
{
    if (kind <= 0 || kind >= kKindCount)
        return nullptr;
    rs_ptr<TatTransitionCaptureEffectFunc> effect(new TatTransitionCaptureEffectFunc);
    const KindInfo& info = kKinds[size_t(kind)];
    effect->waveMode = kind == kWaveKind;
    effect->softness = std::max(1.0f, info.softness);
    // apply() divides by the duration, so 0 becomes 1. A negative one is kept and ends the effect
    // at its first drawn frame.
    effect->duration = duration == 0 ? 1 : duration;
    const std::u16string folder(kMaskFolder);
    effect->mask = kind < kFirstMaskKind
                       ? whiteTexture()
                       : RResourceUtil::loadTexture(folder, folder + std::u16string(info.name) + u".rtex");
    return effect;
}

bool TatTransitionCaptureEffectFunc::start(int32_t kind, int32_t duration)
{
    GameApp* app = GameApp::instance();
    if (app)
        app->capture().endCapture(-1);
    if (kind == 0)
        return false;
    const rs_ptr<TatTransitionCaptureEffectFunc> effect = create(kind, duration);
    if (effect && app)
        app->capture().startCapture(effect, kCaptureMode, kCaptureSlot);
    return true;
}

bool TatTransitionCaptureEffectFunc::apply(const rs_ptr<RSprite>& sprite, uint8_t hold, RCaptureUtil& capture)
{
    firstCall = 0;
    if (!sprite)
        return false;
    sprite->setVisible(true);
    const float length = float(duration);
    const float t = elapsed / length;
    if (waveMode) {
        const float half = std::max(1.0f, length / 2.0f);
        // Rises from 0 to 1 at the middle and falls back, while t runs straight through. With 1000
        // ms, both 250 and 750 give 0.5, an angle of 45 degrees.
        const float u = elapsed < length / 2.0f ? elapsed / half : (length - elapsed) / half;
        const float angle = u * 90.0f * std::numbers::pi_v<float> / 180.0f;
        sprite->setBlendTextures(capture.hasCapture ? capture.liveTexture : nullptr, t, angle, kWaveStrength);
    } else if (mask == whiteTexture()) {
        // The captured picture thins out evenly: at a quarter of the time its alpha is 0.75.
        sprite->setColor(1.0f, 1.0f, 1.0f, 1.0f - t);
    } else {
        sprite->setMaskTexture(mask, t, softness);
    }
    // Time moves after drawing, so the first frame shows t = 0. With `hold` set the same frame is
    // drawn again.
    if (!hold)
        elapsed += kFrameMs;
    // With 40 ms, the third call without hold brings elapsed to about 50, hides the sprite and
    // returns false.
    if (elapsed > length) {
        sprite->setVisible(false);
        return false;
    }
    return true;
}
