#pragma once

#include "game/debug/LOrbitTestMode.h"

// The camera orbit over whatever the world draws, for the deferred lights.
class LGameMode_test_tel_DeferredLight final : public LOrbitTestMode {
public:
    LGameMode_test_tel_DeferredLight();
};
