// One whole frame of the game application (the frame driver's steps, the
// three UI screens with 500 sprites, an empty world, no mode, the draw
// through the compositor and the capture ring) against the application
// base's bare frame driver on the same context; the counters give what is
// left of the 59.94-Hz frame after its main-thread CPU time. Microseconds
// per frame, under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/RAppBase.h"
#include "engine/core/RSystem.h"
#include "engine/fs/RFileSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RSprite.h"
#include "game/app/GameApp.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/TempDir.h"

namespace {

using qx::test::Gl2dScreens;

// bg, main and fg sprites.
constexpr int32_t kSprites[3] = {100, 300, 100};
constexpr uint16_t kScreenIds[3] = {1, 0, 2};

// The process's services as the main routine holds them, in a folder with
// a minimal "fsroot/".
class FrameWorld {
public:
    FrameWorld() : m_adapter(m_log)
    {
        m_dir.write("fsroot/joystick.ini", "{}\n");
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        RSystem::initialize();
        m_fs.initialize();
        m_context.initScreens(std::vector<RAppRect>{{0, 0, Gl2dScreens::kWidth, Gl2dScreens::kHeight}});
        RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());
    }
    ~FrameWorld()
    {
        RAppBase::setBuiltinPackage(nullptr, 0);
        m_fs.shutdown();
        std::filesystem::current_path(m_previous);
    }
    FrameWorld(const FrameWorld&) = delete;
    FrameWorld& operator=(const FrameWorld&) = delete;

    RGraphicApiAdapter* adapter() { return &m_adapter; }

private:
    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    std::vector<std::string> m_log;
    qx::test::RecordingAdapter m_adapter;
    RFileSystem m_fs;
    RInputManager m_input;
    RGraphicContext m_context;
};

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// What the frame driver does for one frame, the steps and then the draw.
// The main thread's CPU time per frame is what the game's own work costs
// (the software renderer's fill runs on threads of its own); the budget is
// what that leaves of the 59.94-Hz period.
void runFrames(benchmark::State& state, RAppBase& app)
{
    const double start = threadCpuUs();
    for (auto _ : state) {
        app.runFrame(1.0f);
        app.drawFrame();
        glFinish();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double cpuUs = (threadCpuUs() - start) / frames;
    state.counters["cpu_us"] = cpuUs;
    state.counters["budget_left_us"] = RAppBase::kFrameUs - cpuUs;
    state.counters["budget_left_%"] = 100.0 * (RAppBase::kFrameUs - cpuUs) / RAppBase::kFrameUs;
}

bool openContext(benchmark::State& state)
{
    if (qx::test::GlTestContext::open())
        return true;
    state.SkipWithError("no GL context (run under xvfb-run -a)");
    return false;
}

void BM_GameFrame_engine(benchmark::State& state)
{
    if (!openContext(state))
        return;
    FrameWorld services;
    GameApp app;
    // The process stays for the next run.
    GameApp::setStepHook([](std::string_view step) { return step != "exit"; });
    if (!app.start(0, nullptr, services.adapter())) {
        state.SkipWithError("the game application did not start");
        return;
    }
    RAppBase::onResize(Gl2dScreens::kWidth, Gl2dScreens::kHeight);
    std::vector<rs_ptr<RSprite>> sprites;
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(32, 32, 0xFF3080C0);
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < kSprites[k]; ++i) {
            rs_ptr<RSprite> s = new RSprite(1);
            s->setScreen(GameApp::uiScreen(kScreenIds[k]));
            s->setTexture(texture);
            s->setPositionXY(float((i * 37) % 1248), float((i * 23) % 688));
            s->setRenderingId(0);
            s->setRenderGroup(1);
            s->setVisible(true);
            sprites.push_back(s);
        }
    }
    runFrames(state, app);
    sprites.clear();
    app.shutdown();
    GameApp::setStepHook({});
}
BENCHMARK(BM_GameFrame_engine)->Name("game_frame/engine")->Unit(benchmark::kMicrosecond);

// The peer: the application base alone, whose frame runs the same driver
// with nothing to update or draw.
void BM_GameFrame_reference(benchmark::State& state)
{
    if (!openContext(state))
        return;
    FrameWorld services;
    RAppBase app;
    if (!app.start(0, nullptr, services.adapter())) {
        state.SkipWithError("the application base did not start");
        return;
    }
    RAppBase::onResize(Gl2dScreens::kWidth, Gl2dScreens::kHeight);
    runFrames(state, app);
    app.shutdown();
}
BENCHMARK(BM_GameFrame_reference)->Name("game_frame/reference")->Unit(benchmark::kMicrosecond);

} // namespace
