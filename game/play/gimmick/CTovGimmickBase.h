#pragma once

#include <cstdint>

class CTovFieldCol;
class CTovFieldWorld;
class CTovGimmickManager;

// A stage gimmick made from one object record of the hit map; the manager
// keeps every one in a singly linked list, newest first.
class CTovGimmickBase {
public:
    static constexpr int32_t kDoor = 0;
    static constexpr int32_t kArea = 3;
    static constexpr int32_t kWater = 11;

    virtual ~CTovGimmickBase() = default;
    // Kinds with models detach and drop them here.
    virtual void release() {}
    // 0 unlinks the gimmick from the list.
    virtual int32_t update() { return 1; }
    // Every model is a node of the scene graph, drawn with it.
    virtual void draw() {}
    virtual void attachLayer() {}

    // out := the translation (x, y, z), (x, y) carried by the section's
    // current pose when the section moves.
    void makeSectionMatrix(float x, float y, float* out, float z, int32_t section) const;

    CTovGimmickBase* next = nullptr;
    int32_t kindCode = 0;
    CTovGimmickManager* manager = nullptr;
    CTovFieldWorld* world = nullptr;
    CTovFieldCol* hitMap = nullptr;
};
