/*
 * Gives each mode a fixed number that both its registration and the requests to change to it go
 * through. Two modes must not share a value, or one creator would stand for both.
 */
#pragma once

#include "layout/LGameMode.h"

// The ids of the developer modes and of the menu they return to.
constexpr GameModeId kGameModeTestPreviewSsdata = 13;
constexpr GameModeId kGameModeTestMorin = 15;
constexpr GameModeId kGameModeTestRuvel = 16;
constexpr GameModeId kGameModeTestTelModelViewer = 18;
constexpr GameModeId kGameModeTestTelAnimationAdd = 19;
constexpr GameModeId kGameModeTestTelDeferredLight = 20;
constexpr GameModeId kGameModeTestTelWaterRipple = 21;
constexpr GameModeId kGameModeTestTelDynamicText = 22;
constexpr GameModeId kGameModeTestTelSwitchParticleTexture = 23;
constexpr GameModeId kGameModeRelease = 24;
constexpr GameModeId kGameModeTest001 = 25;
constexpr GameModeId kGameModeTestOpx3CardAccessCodeDisp = 26;
constexpr GameModeId kGameModeTestOpx3CardReader = 27;
constexpr GameModeId kGameModeTestOpx3Ranking = 28;
constexpr GameModeId kGameModeDebugLanguageSelect = 2;
constexpr GameModeId kGameModeSelectField = 5;
// GameDebugModes registers no creator for this id; the stage menu requests it after storing the
// field and entry numbers.
constexpr GameModeId kGameModeGamePlay = 6;
constexpr GameModeId kGameModeTestGev = 17;
