#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// Key-configuration words and the action bits their buttons give.
struct ConfiguredButton {
    int32_t word;
    uint16_t bits;
};

constexpr ConfiguredButton kButtons[] = {
    {0, CTovPlayer::kJump},
    {1, CTovPlayer::kLureBits},
    {3, 0x0050}, // lure up-left
    {4, 0x0060}, // lure up-right
    {5, 0x0090}, // lure down-left
    {6, 0x00a0}, // lure down-right
    {7, CTovPlayer::kSecond},
};

struct DeviceDirection {
    uint32_t mask;
    uint16_t bit;
};

constexpr DeviceDirection kDirections[] = {
    {RInputButton::kLeft, CTovPlayer::kLeft},
    {RInputButton::kRight, CTovPlayer::kRight},
    {RInputButton::kUp, CTovPlayer::kUp},
    {RInputButton::kDown, CTovPlayer::kDown},
};

// Both bits cleared when both are set.
uint16_t cancelOpposites(uint16_t bits, uint16_t pair)
{
    return (bits & pair) == pair ? uint16_t(bits & ~pair) : bits;
}

} // namespace

uint16_t CTovPlayer::updateControls() const
{
    const LGameData* data = LGameData::instance();
    if (data && data->questRunning && data->isQuestCleared())
        return 0;
    const int32_t player = RInputUtil::getActivePlayer();
    uint16_t bits = 0;
    for (const DeviceDirection& d : kDirections) {
        if (RInputUtil::isHeld(player, d.mask))
            bits |= d.bit;
    }
    bits = cancelOpposites(bits, kLeft | kRight);
    bits = cancelOpposites(bits, kUp | kDown);
    // Two diagonal lure buttons held together combine into their common
    // side; the cast tables read the combined nibble.
    for (const ConfiguredButton& b : kButtons) {
        const uint32_t mask = uint32_t(SystemSaveData::getKeyConfig(b.word));
        if (mask && RInputUtil::isHeld(player, mask))
            bits |= b.bits;
    }
    return bits;
}
