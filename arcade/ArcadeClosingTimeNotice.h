#pragma once

#include "arcade/ArcadeNoticeLine.h"

class GamePlatformManager;

// The line that announces the shop's closing time during its last half
// hour, above the card-service line while that one shows.
class ArcadeClosingTimeNotice {
public:
    static constexpr int32_t kNoticeSeconds = 1800;
    static constexpr float kLineY = 516.0f;
    static constexpr float kRaisedLineY = 476.0f;

    void create() { line.create(); }
    void release() { line.release(); }
    // One frame; `platform` is null without a platform manager.
    void update(const GamePlatformManager* platform, bool cardNoticeShown);

    ArcadeNoticeLine line;
};
