#pragma once

#include <string>

#include "engine/core/rs_ptr.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameStoryScript.h"

class TatManager;

// The script manager in the game application's slots: its set-up makes and
// boots the manager with the text language and publishes it; while it
// lives, the frame work steps its machine through the story-script slot.
class TatManagerService final : public GameScriptService, public GameStoryScript {
public:
    // Puts the service in the script slot.
    static void install();

    void setup() override;
    void teardown() override;

    int32_t state() const override;
    bool hasPendingJump() const override;
    void clearPendingJump() override;
    std::u16string currentPictureLabel() const override;
    void jumpTo(const std::u16string& label) override;
    bool isWaiting() const override;
    void clearWaits() override;
    void run() override;
    void stepPictures() override;

private:
    rs_ptr<TatManager> m_manager;
};
