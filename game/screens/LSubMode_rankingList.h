#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string>

// One leaderboard line; a time of -1 marks an empty record.
struct RankingRecord {
    std::u16string name;
    int32_t rank = 0;
    int32_t time = -1;
    int32_t value0 = 0;
    int32_t value1 = 0;
};

// The leaderboard of one quest for one character, filled with offline dummy
// records: a scrolling table under the quest's title, the player's own rank
// line and the character's icon, slid in over a veil and out again.
class LSubMode_rankingList : public LSubMode {
public:
    static constexpr int32_t kVisibleRows = 10;
    static constexpr int32_t kStoreSize = 128;
    static constexpr int32_t kMaxTime = 21599999;
    static constexpr uint32_t kViewMask = 0xff010001u;

    LSubMode_rankingList(int32_t questId, int32_t character);
    ~LSubMode_rankingList() override;

    void enter() override;
    int32_t update() override;

    void makeOfflineDummyRecords();
    void updateRows();
    void updateSelfRank();
    // "hh:mm:ss.cc" of a time in frames at 60 per second.
    static std::u16string formatTime(int32_t frames);

    struct RowTexts {
        rs_ptr<LTextLayer> rank;
        rs_ptr<LTextLayer> name;
        rs_ptr<LTextLayer> time;
    };

    int32_t step = 0;
    int32_t wait = 0;
    int32_t questId;
    int32_t character;
    int32_t cursor = 0;
    int32_t visibleRows = kVisibleRows;
    int32_t recordCount = 0;
    int32_t top = 0;
    rs_ptr<LSsLayer> cursorLayer;
    rs_ptr<LSsLayer> arrowLayer;
    rs_ptr<LImageLayer> background;
    std::array<RowTexts, kVisibleRows> rows;
    RowTexts header;
    rs_ptr<LTextLayer> title;
    rs_ptr<LTextLayer> selfRank;
    rs_ptr<LImageLayer> characterIcon;
    RankingRecord ownRecord;
    std::array<RankingRecord, kStoreSize> records;
    rs_ptr<LImageLayer> veil;

private:
    static void buildRowTexts(RowTexts& texts);
    void listInput(int32_t player);
    void followCursor(int32_t previous);
    void slide(bool in);
    void setGuide(int32_t id);
};
