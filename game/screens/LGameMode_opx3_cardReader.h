#pragma once

#include "engine/core/rs_ptr.h"
#include "game/screens/LCardMessagePanel.h"
#include "game/screens/LModeSteps.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"

#include <cstdint>
#include <memory>
#include <string>

class CTovFieldWorld;
class LSubMode_dialog;
class LTextLayer;

// Game mode 11: between the title's Start and the top menu. Reads an IC
// card (or plays without one), loads and confirms its holder, checks the
// credit, begins the play sequence and downloads the rankings; backing out
// or a failure returns to the title. Field 1000 runs behind it.
class LGameMode_opx3_cardReader final : public LGameMode {
public:
    static constexpr int32_t kQuestionFrames = 600;
    static constexpr int32_t kConfirmFrames = 1800;
    static constexpr int32_t kProcessingFrames = 120;
    static constexpr int32_t kNoticeFrames = 180;
    static constexpr int32_t kBaseplayFrames = 25260;
    static constexpr int32_t kRankingBatch = 10;

    static void install();
    // The step and the play-started byte of the living card reader, which
    // the credit screen test reads.
    static int32_t publishedStep() { return s_step; }
    static bool isPlayStarted() { return s_playStarted; }

    LGameMode_opx3_cardReader();
    ~LGameMode_opx3_cardReader() override;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onTimeUp() override;

    int32_t step() const { return m_steps.step(); }
    const std::u16string& playerName() const { return m_name; }
    const LTextLayer* messageLayer() const { return m_panel.text(); }
    const LTextLayer* nameLayer() const { return m_nameText.get(); }
    bool isBackgroundReady() const { return m_backgroundReady; }

private:
    // 1 when the mode is finished.
    int32_t runStep(bool entering);
    void stepWaitForCard(bool entering);
    void stepReading(bool entering);
    void stepLoadUser(bool entering);
    void stepConfirmHolder(bool entering);
    void stepRankings(bool entering);
    int32_t stepFinish();
    void takeHolderName();
    // Statuses 3, 4 and 9 of a read in progress; false for any other.
    bool followRead(int32_t status);
    void ask(const std::u16string& text);
    void notify(const std::u16string& text, int32_t frames);
    void change(int32_t next);

    static inline int32_t s_step = 0;
    static inline bool s_playStarted = false;

    LModeSteps m_steps;
    int32_t m_wait = 0;
    bool m_agreed = false;
    int32_t m_userId = -1;
    std::u16string m_name;
    bool m_playStarted = false;
    bool m_rankingsDone = false;
    int16_t m_rankingCategory = 0;
    int16_t m_rankingIndex = 0;
    DialogListnerWork m_listener;
    LSubMode_dialog* m_dialog = nullptr;
    LCardMessagePanel m_panel;
    rs_ptr<LTextLayer> m_nameText;
    bool m_backgroundReady = false;
    std::unique_ptr<CTovFieldWorld> m_background;
};
