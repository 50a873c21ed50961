#pragma once

#include <cstdint>

#include "game/play/gimmick/CTovGimmickBase.h"
#include "game/play/gimmick/TovGimmickBox.h"

struct TovColObject;

// A box of water: tells the heroine whether she is under water and takes
// the ripples of bodies crossing its top.
class CTovWater : public CTovGimmickBase {
public:
    enum State : int32_t { kOutside = 0, kEntered = 1, kInside = 2, kLeft = 3 };

    void setup(const TovGimmickBox& box, int16_t section, uint16_t parameter, TovColObject* record);
    // Her under-water bytes follow her model's position; leaving into a
    // touching water of the same section keeps her under water.
    int32_t update() override;

    bool isRipple() const { return parameter == 0; }
    float surfaceY() const { return box.centreY + box.halfHeight; }
    // A body crossing the surface at speed: its splash effect (type 1) and
    // its ripple; plate water takes neither.
    static void startRipple(CTovWater* water, float speed, float x, float y, float z, int32_t type);

    TovGimmickBox box;
    int16_t section = 0;
    uint16_t parameter = 0;
    TovColObject* record = nullptr;
    uint16_t active = 1;
    int32_t state = kOutside;
    uint8_t heroineInside = 0;
};
