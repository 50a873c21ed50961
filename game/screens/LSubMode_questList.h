#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The list in which the player picks a quest: the tutorial list or the
// time-attack list, each with its best and ranking-top times, NEW badges,
// scroll arrows and, where a quest needs it, the choice of character. The
// choice is left in the play data and in s_result.
class LSubMode_questList : public LSubMode {
public:
    static constexpr int32_t kTutorialList = 0;
    static constexpr int32_t kTimeAttackList = 1;
    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kListEnd = 284;
    static constexpr int32_t kTutorialKind = 4;
    static constexpr uint32_t kViewMask = 0xff010001u;
    static const std::array<int32_t, 2> kTutorialIds;
    static const std::array<int32_t, 79> kTimeAttackIds;

    // 0 nothing chosen, 1 the tutorial list, 2 the time-attack list.
    static int32_t s_result;

    explicit LSubMode_questList(int32_t listKind);
    ~LSubMode_questList() override;

    void enter() override;
    int32_t update() override;
    void updateRows();

    // The kind's table, ended by 284.
    static std::span<const int32_t> idTable(int32_t listKind);
    // The open flag of an id in a list kind.
    static int32_t openFlag(int32_t listKind, int32_t id);

    int32_t step = 0;
    int32_t wait = 0;
    int32_t kind;
    int32_t character = 1;
    int32_t cursor = 0;
    int32_t top = 0;
    int32_t visibleRows = kVisibleRows;
    std::vector<int32_t> ids;
    int32_t selectionCursor = 0;

    std::array<rs_ptr<LSsLayer>, 15> ssLayers;
    struct Row {
        rs_ptr<LTextLayer> name;
        rs_ptr<LTextLayer> best;
        rs_ptr<LTextLayer> top;
    };
    std::array<Row, kVisibleRows> rows;
    Row header;
    rs_ptr<LImageLayer> thumbnail;
    rs_ptr<LTextLayer> description;
    rs_ptr<LImageLayer> note;
    rs_ptr<LImageLayer> portrait;
    rs_ptr<LFrameLayer> selectionFrame;
    rs_ptr<LFrameLayer> selectionBar;
    std::array<rs_ptr<LTextLayer>, 3> names;
    rs_ptr<LTextLayer> instruction;

private:
    void buildLayers();
    void buildRowText(Row& row, float nameScale, float timeScale);
    void showNote();
    void listInput(int32_t player);
    void followCursor(int32_t previous);
    void showSelection(bool shown);
    void placeSelection();
    void runStep(int32_t player);
    void leave();
    void setGuide(int32_t id);
    bool isTimeAttack() const { return kind == kTimeAttackList; }

    rs_ptr<RTexture> m_title;
    std::array<rs_ptr<RTexture>, 3> m_notes;
    std::array<rs_ptr<RTexture>, 3> m_portraits;
    int16_t m_arrowAnime = -1;
};
