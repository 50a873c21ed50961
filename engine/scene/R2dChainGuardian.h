#pragma once

#include "engine/scene/R2dRenderObject.h"

// A sentinel of a screen's chain; it draws nothing.
class R2dChainGuardian : public R2dRenderObject {
public:
    explicit R2dChainGuardian(uint16_t id) : R2dRenderObject(id) {}
    int32_t getObjectType() const override { return kTypeGuardian; }
};
