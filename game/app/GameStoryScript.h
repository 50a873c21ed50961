#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <string>

// The story script's virtual machine and its picture manager as the frame
// work steps them; the script system installs it while a machine exists.
class GameStoryScript {
public:
    static constexpr int32_t kStateRunning = 1;

    virtual ~GameStoryScript() = default;
    virtual int32_t state() const = 0;
    virtual bool hasPendingJump() const = 0;
    virtual void clearPendingJump() = 0;
    // The label of the picture manager's current picture entry.
    virtual std::u16string currentPictureLabel() const = 0;
    virtual void jumpTo(const std::u16string& label) = 0;
    virtual bool isWaiting() const = 0;
    virtual void clearWaits() = 0;
    virtual void run() = 0;
    virtual void stepPictures() = 0;
};
using GameStoryScriptSlot = RAppServiceSlot<GameStoryScript>;
