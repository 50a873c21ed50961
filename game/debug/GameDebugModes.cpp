/*
 * Connects mode ids to the code that builds the modes. install hands the mode factory one creator
 * function per id, and nothing is constructed until the factory calls one. It has to run before
 * the first change to any of these modes, because an id means nothing to the factory until its
 * creator is registered.
 */
#include "game/debug/GameDebugModes.h"

#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_ReleaseScene.h"
#include "game/debug/LGameMode_debug_languageSelect.h"
#include "game/debug/LGameMode_test_001.h"
#include "game/debug/LGameMode_test_morin.h"
#include "game/debug/LGameMode_test_opx3_cardAccessCodeDisp.h"
#include "game/debug/LGameMode_test_opx3_cardReader.h"
#include "game/debug/LGameMode_test_opx3_ranking.h"
#include "game/debug/LGameMode_test_preview_ssdata.h"
#include "game/debug/LGameMode_test_ruvel.h"
#include "game/debug/LGameMode_test_scenario.h"
#include "game/debug/LGameMode_test_selfld.h"
#include "game/debug/LGameMode_test_tel.h"
#include "game/debug/LGameMode_test_tel_DeferredLight.h"
#include "game/debug/LGameMode_test_tel_DynamicText.h"
#include "game/debug/LGameMode_test_tel_SwitchParticelTexture.h"
#include "game/debug/LGameMode_test_tel_WaterRipple.h"
#include "game/debug/LGameMode_test_tel_anima_additive.h"
#include "game/debug/LGameMode_test_tel_modelviewer.h"

namespace {

// Each instantiation is a separate plain function without captured state, so it can be registered
// directly. Mode must derive from LGameMode and have a default constructor. The new object is
// handed over as a raw pointer, and nothing here deletes it.
template <class Mode>
LGameMode* create()
{
    return new Mode();
}

}

void GameDebugModes::install()
{
    LGameMode::registerCreator(kGameModeRelease, create<LGameMode_ReleaseScene>);
    LGameMode::registerCreator(kGameModeDebugLanguageSelect, create<LGameMode_debug_languageSelect>);
    LGameMode::registerCreator(kGameModeTest001, create<LGameMode_test_001>);
    LGameMode::registerCreator(kGameModeTestMorin, create<LGameMode_test_morin>);
    LGameMode::registerCreator(kGameModeTestOpx3CardAccessCodeDisp, create<LGameMode_test_opx3_cardAccessCodeDisp>);
    LGameMode::registerCreator(kGameModeTestOpx3CardReader, create<LGameMode_test_opx3_cardReader>);
    LGameMode::registerCreator(kGameModeTestOpx3Ranking, create<LGameMode_test_opx3_ranking>);
    LGameMode::registerCreator(kGameModeTestPreviewSsdata, create<LGameMode_test_preview_ssdata>);
    LGameMode::registerCreator(kGameModeTestRuvel, create<LGameMode_test_ruvel>);
    // This id is declared outside DebugModeIds.h, so the numbers in that header are not the full
    // set; look further before choosing a new one.
    LGameMode::registerCreator(kGameModeTestScenario, create<LGameMode_test_scenario>);
    LGameMode::registerCreator(kGameModeSelectField, create<LGameMode_test_selfld>);
    // The constant and the class have unrelated names: id 17 builds LGameMode_test_tel, so a
    // search for one does not find the other.
    LGameMode::registerCreator(kGameModeTestGev, create<LGameMode_test_tel>);
    LGameMode::registerCreator(kGameModeTestTelDeferredLight, create<LGameMode_test_tel_DeferredLight>);
    LGameMode::registerCreator(kGameModeTestTelDynamicText, create<LGameMode_test_tel_DynamicText>);
    LGameMode::registerCreator(kGameModeTestTelSwitchParticleTexture, create<LGameMode_test_tel_SwitchParticelTexture>);
    LGameMode::registerCreator(kGameModeTestTelWaterRipple, create<LGameMode_test_tel_WaterRipple>);
    LGameMode::registerCreator(kGameModeTestTelAnimationAdd, create<LGameMode_test_tel_anima_additive>);
    LGameMode::registerCreator(kGameModeTestTelModelViewer, create<LGameMode_test_tel_modelviewer>);
}
