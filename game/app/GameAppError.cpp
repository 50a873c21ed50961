#include "game/app/GameApp.h"
#include "game/app/GameDialogService.h"

// The in-game message dialog that repeats an error.
namespace {
constexpr int32_t kErrorDialogType = 1;
}

void GameApp::showError(const std::u16string& caption, const std::u16string& text)
{
    RAppBase::showError(caption, text);
    // The dialog must not open under a covered picture.
    if (m_fade.isCovered())
        m_fade.lift();
    if (GameDialogService* dialog = GameDialogSlot::get())
        dialog->openMessage(kErrorDialogType, text, 0);
}

GameErrorHook::~GameErrorHook()
{
    if (LErrorDisplaySlot::get() == this)
        LErrorDisplaySlot::install(nullptr);
}

void GameErrorHook::showError(const std::u16string& caption, const std::u16string& text)
{
    if (GameApp* app = GameApp::instance())
        app->showError(caption, text);
    else
        RAppBase::showErrorMessageBox(caption, text);
}
