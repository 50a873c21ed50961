#pragma once

#include "arcade/ArcadeNoticeLine.h"
#include "engine/core/rs_ptr.h"
#include "layout/LAnimeLayer.h"

class GameCardService;

// The card service's status icon in the corner and, once the first server
// check has finished, the line that says why cards cannot be used or how to
// look up an access code.
class ArcadeCardServiceNotice {
public:
    static constexpr float kLineY = 516.0f;
    static constexpr LColor kWarning{1.0f, 0.6f, 0.7f, 1.0f};
    static constexpr int32_t kReaderMissing = 6;

    void create();
    void release();
    // One frame; `cards` is null without a card manager.
    void update(const GameCardService* cards, bool creditScreen, bool title);

    rs_ptr<LAnimeLayer> icon;
    ArcadeNoticeLine line;
};
