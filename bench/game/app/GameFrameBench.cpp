// One whole frame of the game application (the frame driver's steps, the
// three UI screens with 500 sprites, an empty world, no mode, the draw
// through the compositor and the capture ring) against the same sprites and
// clear drawn by plain GL into the same window: one buffer and one
// glDrawElements a screen. The counters give p50 and p99 of the frame's
// wall time and what is left of the 59.94-Hz frame after its main-thread
// CPU time. Microseconds per frame, under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/BenchFrameTimes.h"
#include "engine/app/RAppBase.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RSystem.h"
#include "engine/fs/RFileSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RCameraNode.h"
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

// What is left of the 59.94-Hz period after the main thread's CPU time per
// frame, which is what the game's own work costs (the software renderer's
// fill runs on threads of its own).
template <typename Frame>
void runFrames(benchmark::State& state, Frame&& frame)
{
    double cpuUs = 0.0;
    qx::bench::runFrames(state, [&] {
        const double start = threadCpuUs();
        frame();
        glFinish();
        cpuUs += threadCpuUs() - start;
    });
    const double frames = static_cast<double>(state.iterations() + qx::bench::kWarmUpFrames);
    cpuUs /= frames;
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
    runFrames(state, [&] {
        app.runFrame(1.0f);
        app.drawFrame();
    });
    sprites.clear();
    app.shutdown();
    GameApp::setStepHook({});
}
BENCHMARK(BM_GameFrame_engine)
    ->Name("game_frame/engine")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);

// Draws a collected screen's sprites, which share one texture, as one
// upload of the used vertices and indices and one glDrawElements.
void drawOnce(R2dScreen& screen, RShader& shader, GLuint texture)
{
    RMatrix44 view;
    view.fromMatrix34(screen.camera->getViewMatrix());
    RMatrix44 wvp;
    wvp.multiply(screen.camera->getProjectionMatrix(), view);
    shader.setUniformMatrix(RUNIFORM_worldViewProjection, wvp.m, 1, 4);
    R2dBatch& batch = screen.batch;
    batch.bindArrays(&shader);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.bottomVertexEnd() * R2dBatch::kVertexBytes), batch.vertices(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.bottomIndexCursor() * 2), batch.indices(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, GLsizei(batch.bottomIndexCursor()), GL_UNSIGNED_SHORT, nullptr);
}

// The peer: the window cleared, then the same sprites of the three screens,
// collected once, drawn by plain GL with the sprite shader at a neutral
// colour and alpha blending.
void BM_GameFrame_reference(benchmark::State& state)
{
    if (!openContext(state))
        return;
    Gl2dScreens screens;
    const rs_ptr<RShader> shader = RShader::get(SPRITE_PC);
    if (!screens.started() || !shader || shader->program() == 0) {
        state.SkipWithError("shader 1 did not build");
        return;
    }
    R2dScreen* const byId[3] = {screens.background.get(), screens.main.get(), screens.foreground.get()};
    std::vector<rs_ptr<RSprite>> sprites;
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(32, 32, 0xFF3080C0);
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < kSprites[k]; ++i) {
            rs_ptr<RSprite> s = new RSprite(1);
            s->setScreen(byId[k]);
            s->setTexture(texture);
            s->setPositionXY(float((i * 37) % 1248), float((i * 23) % 688));
            s->setVisible(true);
            sprites.push_back(s);
        }
    }
    for (R2dScreen* screen : byId)
        screen->collectObjects(0.0f);
    const RMatrix44 identity;
    const float mul[4] = {1, 1, 1, 1};
    const float add[3] = {0, 0, 0};
    const float noMask[4] = {0, 0, 0, 0};
    const int32_t unit0 = 0;
    runFrames(state, [&] {
        Gl2dScreens::clear();
        glUseProgram(shader->program());
        shader->setUniformMatrix(RUNIFORM_uMtxTex0, identity.m, 1, 4);
        shader->setUniformVector(RUNIFORM_mulColor, mul, 1, 4);
        shader->setUniformVector(RUNIFORM_addColor, add, 1, 3);
        shader->setUniformVector(RUNIFORM_alphaMask, noMask, 1, 4);
        shader->setUniformInt(RUNIFORM_tex0, &unit0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        for (R2dScreen* screen : byId)
            drawOnce(*screen, *shader, texture->glName());
        glDisable(GL_BLEND);
        glUseProgram(0);
    });
}
BENCHMARK(BM_GameFrame_reference)
    ->Name("game_frame/reference")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);

} // namespace
