/*
 * Starts LOrbitTestMode with its own values and adds nothing else.
 */
#include "game/debug/LGameMode_test_tel_DeferredLight.h"

LGameMode_test_tel_DeferredLight::LGameMode_test_tel_DeferredLight()
    : LOrbitTestMode({0.0f, 45.0f, 35.0f, -1.0f, -1.0f, 0.0f, 0})
{
}
