#pragma once
// The bench of the options page, shop and ranking list tests: the screens'
// harness with recorded sounds over the system UI's SS data, a fresh system
// save data and play data, and the steps that drive a pushed sub-mode.
// Programs that use it link qx_tool_anime and qx_tool_ss.
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_dialog.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace qx::test {

class OptionsFixture : public FsTestRoot {
protected:
    static constexpr uint32_t kA = 0x1;
    static constexpr uint32_t kB = 0x80000000u;
    static constexpr uint32_t kR = 0x40;
    static constexpr uint32_t kStart = 0x800;
    static constexpr uint32_t kUp = 0x2000;
    static constexpr uint32_t kDown = 0x4000;
    static constexpr uint32_t kLeft = 0x8000;
    static constexpr uint32_t kRight = 0x10000;
    static constexpr int32_t kSeEnter = 1;
    static constexpr int32_t kSeCancel = 2;
    static constexpr int32_t kSeChime = 4;
    static constexpr int32_t kSeSelectNew = 135;
    // Steps a dialog takes to open before it reads its buttons.
    static constexpr int32_t kDialogOpenSteps = 15;
    using Sounds = std::vector<int32_t>;

    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        if (withSsData)
            TopMenuFixture::writeSystemUi(root());
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.preloadCaches();
    }
    void TearDown() override
    {
        if (bench)
            bench->app.releaseCaches();
        bench.reset();
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // Pushes the sub-mode and steps until it reaches `step` (at most 100
    // steps); the sounds of the opening are dropped.
    template <class Screen>
    Screen& open(Screen* screen, int32_t step)
    {
        bench->app.pushSubMode(screen);
        runTo(*screen, step);
        bench->sounds();
        return *screen;
    }
    template <class Screen>
    void runTo(const Screen& screen, int32_t step)
    {
        for (int32_t i = 0; i < 100 && screen.step != step; ++i)
            bench->step();
        EXPECT_EQ(screen.step, step);
    }
    // Waits for a dialog over the screen, answers it (A alone closes a
    // message) and steps until the screen below has run once more.
    void answer(bool yes)
    {
        LSubMode_dialog* dialog = nullptr;
        for (int32_t i = 0; i < 30 && !dialog; ++i) {
            dialog = dynamic_cast<LSubMode_dialog*>(bench->app.modes().topMode());
            if (!dialog)
                bench->step();
        }
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        const int32_t withDialog = bench->subModes();
        bench->steps(kDialogOpenSteps);
        for (int32_t i = 0; i < 2 && dialog->choiceCount == 2 && dialog->cursor != (yes ? 0 : 1); ++i)
            bench->press(yes ? kLeft : kRight);
        bench->press(kA);
        for (int32_t i = 0; i < 200 && bench->subModes() >= withDialog; ++i)
            bench->step();
        bench->step();
    }
    // Steps while more than `count` sub-modes are open; false when they stay.
    bool runDownTo(int32_t count)
    {
        for (int32_t i = 0; i < 300 && bench->subModes() > count; ++i)
            bench->step();
        return bench->subModes() <= count;
    }
    int32_t guide() { return bench->playData.guideBar().currentId(); }

    // Cleared by a test class that runs without the SS data.
    bool withSsData = true;
    std::unique_ptr<ScreenTestHarness> bench;
};

}
