#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class LGameData;
struct TovQuestInfo;

// The menu after a failed attempt over a camp picture: back to the return
// point, the quest again (for a story quest as a chosen character) or give
// up. Every choice ends in a mode change.
class LSubMode_restart_camp final : public LSubMode, public LDialogListener {
public:
    enum Action : int32_t { kReturnPoint = 0, kRestartQuest = 1, kGiveUp = 2, kNone = 4 };
    static constexpr int32_t kQuestsPerCategory = 300;
    static constexpr uint32_t kScreenMask = 0xff010001u;

    // The quest from its start again: counts the attempt, resets the items
    // by kind, empties the backpack and drops the return point.
    static void restartQuest(LGameData& data);
    // Drops what the attempt gathered and counts the give-up.
    static void giveUpQuest(LGameData& data);
    // 0, 1 or 2: the camp picture set of a field folder.
    static int32_t pictureSetOfFolder(std::u16string_view folder);
    // The set of the current field's folder in the field list.
    static int32_t currentPictureSet(const LGameData& data);
    static std::u16string campPicturePath(int32_t set, int32_t character);

    LSubMode_restart_camp();
    ~LSubMode_restart_camp() override;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override { answer = choice == 0; }

    int32_t step = 0;
    int32_t wait = 0;
    bool returnPointAvailable = false;
    bool characterSelectEnabled = false;
    int32_t chosenCharacter = 1;
    int32_t pictureSet = 0;
    rs_ptr<LImageLayer> campPicture;
    int32_t optionCount = 0;
    int32_t cursor = 0;
    rs_ptr<LFrameLayer> menuFrame;
    rs_ptr<LFrameLayer> cursorFrame;
    std::array<rs_ptr<LTextLayer>, 4> optionTexts;
    std::array<int32_t, 4> optionActions{};
    rs_ptr<LTextLayer> titleText;
    int32_t characterCount = 0;
    int32_t characterCursor = 0;
    rs_ptr<LFrameLayer> characterFrame;
    rs_ptr<LFrameLayer> characterCursorFrame;
    std::array<rs_ptr<LTextLayer>, 4> characterTexts;
    rs_ptr<LTextLayer> characterTitle;
    bool answer = false;

private:
    void buildCharacterList();
    void mainListInput();
    void characterListInput();
    void showCharacterList(bool shown);
    int32_t confirmedAction() const { return optionActions[size_t(cursor)]; }
    void carryOut();
};
