#pragma once

#include <cstdint>

#include "game/play/gimmick/CTovGimmickBase.h"

struct TovColObject;

// A door the heroine goes through: it opens when she enters its record and
// sounds its opening and closing. A locked door (parameter bit 4) waits,
// pending, for its unlock effect.
class CTovDoor : public CTovGimmickBase {
public:
    static constexpr uint16_t kOpened = 0x1;
    static constexpr uint16_t kPending = 0x2;
    static constexpr uint16_t kLocked = 0x10;
    static constexpr uint16_t kCloseFrame = 72;

    int32_t setup(float x, float y, int16_t section, uint16_t parameter, TovColObject* record);
    int32_t update() override;
    // Starts the opening unless it runs already.
    void open();

    float x = 0.0f;
    float y = 0.0f;
    int16_t section = 0;
    uint16_t parameter = 0;
    TovColObject* record = nullptr;
    float matrix[16] = {};
    uint16_t flags = 0;
    uint16_t frame = 0;
    uint16_t doorId = 0;
};
