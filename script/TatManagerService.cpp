/*
 * Connects the script manager to the application's script slots. setup creates, boots and
 * publishes the manager, teardown undoes this in reverse order, and in between the story-script
 * calls are passed on to the machine. Each of those calls copes with a missing manager or machine,
 * so the game can keep calling them when scripts are not available.
 */
#include "script/TatManagerService.h"

#include "game/app/GameApp.h"
#include "script/AdvPictureManager.h"
#include "script/TatCommandArgs.h"
#include "script/TatManager.h"

namespace {

TatManagerService& service()
{
    // Static, so that the address given to the slot stays valid after install returns.
    static TatManagerService instance;
    return instance;
}

}

void TatManagerService::install()
{
    GameScriptServiceSlot::install(&service());
}

void TatManagerService::setup()
{
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    m_manager = new TatManager(app->scriptData());
    // Without a machine the game carries on without scripts.
    m_manager->boot();
    // Has to follow boot, which resets all named values to their initial ones and would overwrite
    // the language.
    m_manager->setLanguage(app->language());
    TatManager::setInstance(m_manager.get());
    // The slot is filled last, so its users find a manager that is already booted and published.
    GameStoryScriptSlot::install(this);
}

void TatManagerService::teardown()
{
    // The slot is emptied only if it still holds this service, so another one installed meanwhile
    // is left alone.
    if (GameStoryScriptSlot::get() == this)
        GameStoryScriptSlot::install(nullptr);
    if (!m_manager)
        return;
    m_manager->shutdown();
    TatManager::setInstance(nullptr);
    m_manager = nullptr;
}

int32_t TatManagerService::state() const
{
    const TatVM* vm = m_manager ? m_manager->vm() : nullptr;
    // A missing machine reads as idle, so callers need no separate case for it.
    return vm ? vm->runState : TatVM::kIdle;
}

bool TatManagerService::hasPendingJump() const
{
    const TatVM* vm = m_manager ? m_manager->vm() : nullptr;
    return vm && vm->pendingChoice != 0;
}

void TatManagerService::clearPendingJump()
{
    if (TatVM* vm = m_manager ? m_manager->vm() : nullptr)
        vm->pendingChoice = 0;
}

std::u16string TatManagerService::currentPictureLabel() const
{
    // The chosen entry's file and label are taken from the story pictures' pick by jumpTo.
    return {};
}

void TatManagerService::jumpTo(const std::u16string& label)
{
    TatVM* vm = m_manager ? m_manager->vm() : nullptr;
    if (!vm)
        return;
    AdvPictureManager* pictures = AdvPictureManager::instance();
    // The entry matching the picked item decides the jump; the label passed in is used only
    // without pictures or a matching entry.
    if (!pictures || !m_manager->jumpToChoice(pictures->choices().chosenItem))
        tatargs::jump(*vm, u"", label);
}

void TatManagerService::stepPictures()
{
    if (AdvPictureManager* pictures = AdvPictureManager::instance())
        pictures->update();
}

bool TatManagerService::isWaiting() const
{
    const TatVM* vm = m_manager ? m_manager->vm() : nullptr;
    // Either field alone counts as a wait, so clearWaits has to zero both.
    return vm && (vm->waitCounter != 0 || vm->waitButton != 0);
}

void TatManagerService::clearWaits()
{
    if (TatVM* vm = m_manager ? m_manager->vm() : nullptr) {
        vm->waitCounter = 0;
        vm->waitButton = 0;
    }
}

void TatManagerService::run()
{
    if (TatVM* vm = m_manager ? m_manager->vm() : nullptr)
        vm->execute();
}
