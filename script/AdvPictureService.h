#pragma once

#include "game/app/GameAppServices.h"
#include "script/AdvMessageWindow.h"

#include <memory>
#include <optional>

class AdvPictureManager;
class TatVM;

// The story pictures as the game application builds them: set-up creates
// the presenter and builds its presentation, teardown releases and deletes
// it. A language change runs both; a message that was on screen is put
// again on the new window.
class AdvPictureService : public GameStoryPictureService {
public:
    AdvPictureService();
    ~AdvPictureService() override;

    // The one service in the game's slot; null uninstalls.
    static void install(AdvPictureService* service);

    void setup() override;
    void teardown() override;

private:
    std::unique_ptr<AdvPictureManager> m_manager;
    std::optional<AdvMessageWindow::HeldMessage> m_held;
    // A machine set on the presenter outlives its rebuilds.
    TatVM* m_machine = nullptr;
};
