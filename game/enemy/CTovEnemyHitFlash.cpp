/*
 * Steps the red tint of a creature's model by one tick per call, with flashPhase and flashTimer
 * holding the place in the cycle. While flashOn is set the tint rises, falls and pauses in turn;
 * once it is cleared, the next call restores the plain look and resets the phase. The hit check
 * runs last, so a fresh hit overrides whatever the same call painted before it.
 */
#include "game/app/GameSound.h"
#include "game/enemy/CTovEnemy.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/GameCamera.h"
#include "game/play/heroine/CTovLure.h"

namespace {

// "boss_damege01".
constexpr int32_t kFlashEndEffect = 41;
constexpr int32_t kFlashEndSe = 213;
constexpr int32_t kBlendTint = 2;
// The flash's phases: a fade in, a fade out, a pause; then again.
constexpr int32_t kRiseFrames = 10;
constexpr int32_t kFallFrames = 60;
constexpr int32_t kPauseFrames = 20;
// The phase of a fresh hit, held until the flash stops.
constexpr int32_t kHitPhase = 4;

} // namespace

void CTovEnemy::updateHitFlash()
{
    RNode* tint = model && model->root ? model->root->getFirstChild() : nullptr;
    const auto paint = [tint](int32_t mode, float red) {
        if (!tint)
            return;
        tint->setBlendColorModeRecursive(mode);
        tint->setBlendColorRecursive(red, 0.0f, 0.0f, 1.0f);
    };
    if (flashOn) {
        // Remembered while there is a holder, so the closing effect still has a place once the
        // holder is gone.
        if (lureHolder)
            flashPos = {lureHolder->x, lureHolder->y};
        switch (flashPhase) {
        case 0:
            flashPhase = 1;
            flashTimer = 0;
            paint(kBlendTint, 0.0f);
            break;
        case 1:
            // The timer runs from 0 to 9 here, so the level climbs from 0 to 0.9; the fall then
            // starts at 1.
            flashLevel = float(flashTimer) * 0.1f;
            paint(kBlendTint, flashLevel);
            if (++flashTimer >= kRiseFrames) {
                flashPhase = 2;
                flashTimer = 0;
            }
            break;
        case 2:
            // The last step paints 1 - 59/60, about 0.017, and the pause leaves that tint in
            // place.
            flashLevel = 1.0f - float(flashTimer) / float(kFallFrames);
            paint(kBlendTint, flashLevel);
            if (++flashTimer >= kFallFrames) {
                flashPhase = 3;
                flashTimer = 0;
            }
            break;
        case 3:
            if (++flashTimer >= kPauseFrames) {
                flashPhase = 1;
                flashTimer = 0;
            }
            break;
        default:
            break;
        }
    } else if (flashPhase != 0) {
        flashLevel = 0.0f;
        paint(0, 0.0f);
        // The end of a plain hit flash only clears the tint; the effect, shake and sound belong to
        // the end of the cycle.
        if (flashPhase != kHitPhase) {
            spawnEffect(flashPos.x, flashPos.y, kFlashEndEffect, 1.0f);
            CTovFieldWorld* world = getFieldWorld();
            if (world && world->camera())
                world->camera()->requestShake(1, 30, 0.025f);
            GameSound::playSe(kFlashEndSe, false);
        }
        flashPhase = 0;
        flashTimer = 0;
    }
    if (hp > 0.0f && wasHit) {
        flashPhase = kHitPhase;
        flashTimer = 0;
        paint(kBlendTint, 1.0f);
    }
}
