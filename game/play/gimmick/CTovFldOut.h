#pragma once

#include <cstdint>

#include "game/play/gimmick/CTovGimmickBase.h"

struct TovColObject;

// A box that sends the heroine to another field and entry (parameter high
// and low byte) once she is inside with her line at rest; it fires once.
class CTovFldOut : public CTovGimmickBase {
public:
    void setup(float centreX, float centreY, float halfWidth, float halfHeight, int16_t section, uint16_t parameter,
               TovColObject* record);
    int32_t update() override;

    float centreX = 0.0f;
    float centreY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    int16_t section = 0;
    uint16_t parameter = 0;
    TovColObject* record = nullptr;
    uint16_t active = 1;
};
