/*
 * Thin wrappers around the TatManager singleton and the story pictures. Without a manager the
 * script work is skipped, but clearExecution and clearScript still reset the pictures.
 */
#include "game/screens/LGameMode_tat_eventScript.h"

#include "script/AdvPictureManager.h"
#include "script/TatManager.h"

namespace tatevent {

namespace {

void resetScene()
{
    if (AdvPictureManager* pictures = AdvPictureManager::instance())
        pictures->reset();
}

}

void clearExecution()
{
    if (TatManager* manager = TatManager::instance(); manager && manager->vm())
        manager->vm()->clearExecution();
    resetScene();
}

void startRecordedScript()
{
    if (TatManager* manager = TatManager::instance())
        manager->startScript(TatManager::nextEventPath());
}

bool scriptEnded()
{
    const TatManager* manager = TatManager::instance();
    // A missing manager counts as ended as well, so a caller waiting for the end moves on instead
    // of waiting for ever.
    return !manager || !manager->vm() || manager->vm()->runState == TatVM::kIdle;
}

void resetVMStack()
{
    if (TatManager* manager = TatManager::instance())
        manager->resetVMStack();
}

void clearScript()
{
    if (TatManager* manager = TatManager::instance())
        manager->clearVM();
    resetScene();
}

}
