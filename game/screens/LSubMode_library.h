#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "layout/LDialogListener.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The collection library: every creature, plant and item the player can
// collect, in five tabs, with locked rows for what is still missing, the
// selected entry's details and the collection rate. Leaving clears the NEW
// marks of the entries looked at and saves.
class LSubMode_library : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kTabs = 5;
    static constexpr uint32_t kViewMask = 0xff010001u;
    static constexpr int32_t kItemFlagBase = 332;
    static constexpr int32_t kEnemyFlagBase = 532;
    static constexpr int32_t kFirstVisitFlag = 12;
    static constexpr int32_t kFlagCount = 732;
    static constexpr int32_t kBuffStopAll = 17;

    LSubMode_library();
    ~LSubMode_library() override;

    void enter() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override { answer = choice == 0; }

    void buildList();
    void drawList();
    // > 0 when the first (sort key, row) pair goes after the second.
    static int32_t compareSortKey(const void* a, const void* b);
    // Row numbers in ascending sort-key order, equal keys in row order.
    static std::vector<int32_t> sortedRows(std::span<const uint16_t> keys);
    // Percent of the countable items and creatures collected; 0 when none counts.
    static int32_t collectionRate();
    // The boost text of a kind, followed by "/" and the second kind's.
    static std::u16string buffText(int32_t kind, int32_t second);
    // "Drink" for items 6 and 9, else "Food".
    static std::u16string edibleTagText(int32_t item);

    int32_t step = 0;
    int32_t resumeStep = 0;
    int32_t cursor = 0;
    int32_t waitCounter = 0;
    int32_t introCounter = 0;
    int32_t visibleRows = kVisibleRows;
    int32_t top = 0;
    bool infoToggleAvailable = false;
    bool showDescription = false;
    bool edible = false;
    int32_t currentEntry = 0;
    int32_t tab = 0;
    int32_t collectionRatePercent = 0;
    std::vector<int32_t> list;
    std::array<rs_ptr<LSsLayer>, 14> ssLayers;
    std::array<rs_ptr<LTextLayer>, kVisibleRows> rowNames;
    rs_ptr<LTextLayer> nameHeader;
    rs_ptr<LTextLayer> rateText;
    std::array<rs_ptr<LTextLayer>, kTabs> tabTexts;
    rs_ptr<LImageLayer> thumbnail;
    rs_ptr<LImageLayer> buffIcon;
    rs_ptr<LTextLayer> buffTextLayer;
    std::array<rs_ptr<LTextLayer>, 6> detailA;
    std::array<rs_ptr<LTextLayer>, 6> detailB;
    std::vector<bool> seenBits;
    rs_ptr<RTexture> titleTexture;
    std::array<rs_ptr<LImageLayer>, 2> tagImages;
    std::array<rs_ptr<LTextLayer>, 2> tagTexts;
    bool answer = false;

private:
    bool isEnemyTab() const { return tab < 2; }
    void buildLayers();
    void hideDetails();
    // Visible row k: the name, dimmed when locked, and the NEW mark of the flag.
    void showRow(int32_t k, const std::u16string& text, int32_t entry, int32_t flag);
    void drawItemRows();
    void drawEnemyRows();
    void drawScrollMarks();
    void placeCursorRow(int32_t row);
    void showThumbnail(const std::u16string& folder, const std::u16string& name);
    void namePage(const std::u16string& name);
    void showList();
    bool changeTab(int32_t player);
    void browse(int32_t player);
    bool leaveRequested(int32_t player);
    void beginLeaving();
    void runStep(int32_t player);
};
