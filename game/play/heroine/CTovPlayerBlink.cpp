/*
 * Makes her flicker while she is invincible and pulse red while her hp is low. The pulse is a
 * small state machine, stepped once per call, whose colour goes to the whole model.
 */
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// "SEID_Warning".
constexpr int32_t kWarningSe = 163;
constexpr float kWarningHp = 1200.0f;

} // namespace

void CTovPlayer::updateBlink()
{
    RNode* root = model ? model->root.get() : nullptr;
    if (invincibility > 0 && !(state & kHit)) {
        --invincibility;
        // She is hidden when the count divides by 3, one frame in three. The test for 0 makes sure
        // the last step leaves her visible.
        if (root)
            root->setVisible(invincibility == 0 || invincibility % 3 != 0);
    }
    const LGameData* data = LGameData::instance();
    const float hp = data ? data->gauges[0] : 0.0f;
    if (hp > 0.0f && hp <= kWarningHp) {
        warningOn = true;
        // One round takes 91 calls: 1 to start at black, 10 rising by 0.1, 60 fading by 1/60 and
        // 20 of pause.
        switch (warningPhase) {
        case 0:
            if (root) {
                root->setBlendColorModeRecursive(2);
                root->setBlendColorRecursive(0.0f, 0.0f, 0.0f, 1.0f);
            }
            warningColour = 0.0f;
            warningFrames = 0;
            GameSound::playSe(kWarningSe, false);
            warningPhase = 1;
            break;
        case 1:
            warningColour += 0.1f;
            if (++warningFrames >= 10) {
                warningFrames = 0;
                warningPhase = 2;
            }
            break;
        case 2:
            warningColour = 1.0f - float(++warningFrames) / 60.0f;
            if (warningFrames >= 60) {
                warningFrames = 0;
                warningPhase = 3;
            }
            break;
        default:
            if (++warningFrames >= 20) {
                warningFrames = 0;
                warningPhase = 0;
            }
            break;
        }
        if (root)
            root->setBlendColorRecursive(warningColour, 0.0f, 0.0f, 1.0f);
    } else if (warningOn) {
        warningOn = false;
        // Only phase 0 sets the blend mode, so the next warning has to begin there.
        warningPhase = 0;
        warningFrames = 0;
        if (root)
            root->setBlendColorModeRecursive(0);
        GameSound::playSe(kWarningSe, false);
    }
}
