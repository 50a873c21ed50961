#pragma once

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"

#include <string>
#include <vector>

namespace qx::test {

// The game application started on the test context in a fresh data tree,
// its steps recorded; the teardown's exit is skipped. The arcade stand-in's
// settings, and so "gameserver.keys", come from the test's folder.
class GameAppFsTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        put("/joystick.ini", "{}\n");
        qx::arcadelib::loadSettings(m_dir.path().string());
        GameApp::setStepHook([this](std::string_view step) {
            steps.emplace_back(step);
            return step != "exit";
        });
    }
    void TearDown() override
    {
        GameApp::setStepHook({});
        qx::arcadelib::loadSettings("");
        FsTestRoot::TearDown();
    }

    std::vector<std::string> steps;
};

// Runs the whole life of the application: set-up, `during`, teardown.
template <class During>
void runGameApp(During during)
{
    RSystem::initialize();
    std::vector<std::string> log;
    RecordingAdapter adapter(log);
    RInputManager input;
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());
    {
        GameApp app;
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        during(app);
        app.shutdown();
    }
    RAppBase::setBuiltinPackage(nullptr, 0);
}

} // namespace qx::test
