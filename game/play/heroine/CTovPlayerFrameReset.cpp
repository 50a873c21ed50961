/*
 * Creates the two hidden gauge sprites and puts the state of the effects, shots, hovering, ladder
 * and warning back to its starting values. Both sprites are cut from one texture, at rows 0 and
 * 16.
 */
#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RSprite.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// One 128 x 16 row of the gauge texture, hidden until she dives.
rs_ptr<RSprite> gaugeSprite(const rs_ptr<RTexture>& texture, int16_t rowY)
{
    rs_ptr<RSprite> sprite =
        RSprite::createOnScreen(0, 0, 0, texture, 0, 0, 0, rowY, 128, 16, 1.0f, 0, 0, RVector4(1, 1, 1, 1));
    // A failed creation is passed on as null.
    if (sprite)
        sprite->setVisible(false);
    return sprite;
}

} // namespace

void CTovPlayer::resetFrameSteps()
{
    const rs_ptr<RTexture> gauge = RResourceUtil::loadTexture(u"/spec_win/", u"/spec_win/Play/oxgage.rtex");
    oxygenFrame = gaugeSprite(gauge, 0);
    oxygenFill = gaugeSprite(gauge, 16);
    // The old handles are replaced without a call to end.
    runDust = LoopEffect();
    buffEffect = LoopEffect();
    hoverEffect = LoopEffect();
    runDustState = 0;
    gunAngle = 0.0f;
    shotCooldown = 0;
    lastShot = Shot();
    hoverFrames = 0;
    hoverLift = 0.0f;
    hoverEndShown = 0;
    stretchShown = 0;
    wigglePhase = 0;
    armPointed = 0;
    captureProgress = 0.0f;
    ladderInside = false;
    warningOn = false;
    warningPhase = 0;
    warningColour = 0.0f;
    warningFrames = 0;
}
