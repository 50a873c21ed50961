#pragma once

#include <cstdint>

#include "game/play/gimmick/CTovGimmickBase.h"
#include "game/play/gimmick/TovGimmickBox.h"

struct TovColObject;

// A box that sends the heroine to another field and entry (parameter high
// and low byte) once she is inside with her line at rest; it fires once.
class CTovFldOut : public CTovGimmickBase {
public:
    void setup(const TovGimmickBox& box, int16_t section, uint16_t parameter, TovColObject* record);
    int32_t update() override;

    TovGimmickBox box;
    int16_t section = 0;
    uint16_t parameter = 0;
    TovColObject* record = nullptr;
    uint16_t active = 1;
};
