/*
 * Shows the platform's closing-time text while a known time below 1800 seconds is left, and hides
 * the line otherwise.
 */
#include "arcade/ArcadeClosingTimeNotice.h"

#include "game/app/GamePlatformManager.h"

namespace {

constexpr LColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void ArcadeClosingTimeNotice::update(const GamePlatformManager* platform, bool cardNoticeShown)
{
    int32_t seconds = -1;
    // 1799 shows the line, 1800 does not; -1 counts as no time.
    if (!platform || !platform->timeToClosingTime(seconds) || seconds == -1 || seconds >= kNoticeSeconds) {
        line.hide();
        return;
    }
    line.show(platform->closingTimeText(), kWhite, cardNoticeShown ? kRaisedLineY : kLineY);
}
