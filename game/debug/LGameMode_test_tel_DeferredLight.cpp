#include "game/debug/LGameMode_test_tel_DeferredLight.h"

#include "game/debug/DebugModeIds.h"

namespace {

LGameMode* create()
{
    return new LGameMode_test_tel_DeferredLight();
}

const bool registered = (LGameMode::registerCreator(kGameModeTestTelDeferredLight, create), true);

}

LGameMode_test_tel_DeferredLight::LGameMode_test_tel_DeferredLight()
    : LOrbitTestMode({0.0f, 45.0f, 35.0f, -1.0f, -1.0f, 0.0f, 0})
{
}
