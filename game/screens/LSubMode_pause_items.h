/*
 * Declares a submode that keeps its whole screen state in one object: the owned items as a list
 * with cursor and scroll position, the layers that draw it, and an action menu with three slots.
 * It is also its own dialog listener, so a dialog's result lands in answer, where a later step can
 * read it. The members have default values, but the layer pointers and the two vectors start
 * empty, so they need filling before the list can be drawn.
 */
#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <vector>

// The item screen: the items the player owns in five tabs with the details
// of the one under the cursor, where dishes are made from ingredients and,
// during the play, items are eaten or drunk for gauges and boost effects.
class LSubMode_pause_items : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kTabs = 5;
    static constexpr int32_t kStockTab = 4;
    static constexpr int32_t kDishTab = 2;
    static constexpr int32_t kFirstVisitFlag = 8;
    static constexpr int32_t kNoMenu = 4;
    // kNone lies one past the four real actions and marks an unset action, so it must not be used
    // as an index into anything sized for those four.
    enum Action : int32_t { kEat = 0, kMake = 1, kClose = 2, kDrink = 3, kNone = 4 };

    LSubMode_pause_items();
    ~LSubMode_pause_items() override;

    void enter() override;
    int32_t update() override;
    // Choice 0 counts as yes; any other result stores false.
    void onDialogResult(int32_t choice) override { answer = choice == 0; }

    void rebuildList();
    void redrawRows();
    void showActionMenu();

    int32_t step = 0;
    int32_t savedStep = 0;
    int32_t cursor = 0;
    int32_t wait = 0;
    int32_t openCounter = 0;
    // rows holds kVisibleRows entries, so a row index taken from this value must stay below 9.
    int32_t visibleRows = kVisibleRows;
    int32_t top = 0;
    bool makeable = false;
    bool infoPageToggle = false;
    bool edible = false;
    int32_t ownedCount = 0;
    int32_t selectedItem = 0;
    bool canMakeNow = false;
    int32_t tab = 0;
    std::vector<int32_t> list;
    std::array<rs_ptr<LSsLayer>, 16> anims;
    struct Row {
        rs_ptr<LTextLayer> name;
        rs_ptr<LTextLayer> count;
    };
    std::array<Row, kVisibleRows> rows;
    rs_ptr<LTextLayer> nameHeader;
    rs_ptr<LTextLayer> countHeader;
    std::array<rs_ptr<LTextLayer>, kTabs> tabLabels;
    rs_ptr<LImageLayer> thumbnail;
    rs_ptr<LImageLayer> buffIcon;
    rs_ptr<LTextLayer> buffText;
    std::array<rs_ptr<LTextLayer>, 6> infoLeft;
    std::array<rs_ptr<LTextLayer>, 6> infoRight;
    rs_ptr<LImageLayer> resultWindow;
    rs_ptr<LTextLayer> resultText;
    int32_t lastResultKind = kNone;
    int32_t pendingAction = kNone;
    float menuAnchorX = 0.0f;
    float menuAnchorY = 800.0f;
    int32_t menuKind = kNoMenu;
    int32_t menuCount = 0;
    int32_t menuCursor = 0;
    rs_ptr<LFrameLayer> menuFrame;
    rs_ptr<LFrameLayer> menuCursorFrame;
    std::array<rs_ptr<LTextLayer>, 3> menuTexts;
    // Runs parallel to menuTexts: slot i pairs a text with its action, and both arrays have three
    // slots.
    std::array<int32_t, 3> menuActions{kNone, kNone, kNone};
    // Starts empty, so it must be sized before it is indexed. Its elements are packed bits and
    // cannot be bound to a bool reference.
    std::vector<bool> seenFlags;
    rs_ptr<RTexture> titlePicture;
    std::array<rs_ptr<LImageLayer>, 2> tagImages;
    std::array<rs_ptr<LTextLayer>, 2> tagTexts;
    bool answer = false;

private:
    void buildLayers();
    void buildMenu();
    void clearRows();
    void showList(int32_t previous);
    void afterRebuild();
    void setGuideForItem();
    bool changeTab(int32_t player);
    void listInput(int32_t player);
    int32_t chooseMenuKind() const;
    void menuInput(int32_t player);
    void chooseAction();
    void showResult();
    void revealResult();
    void closeResult(int32_t player);
    void makeItem();
    void eatItem();
    void beginLeaving();
    void runStep(int32_t player);
    int32_t menuRowOffset() const;
    float menuTop() const;
};
