// One fixed step of a story scene, the script machine and the presenter,
// with a message typing and 16 pictures moving, against the floor: the same
// 16 sprite moves and one glyph put by direct calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/BenchDataRoot.h"
#include "engine/app/RAppBase.h"
#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTextWriter.h"
#include "engine/scene/RSprite.h"
#include "game/app/GameApp.h"
#include "script/AdvPictureManager.h"
#include "script/AdvPictureService.h"
#include "script/TatManager.h"
#include "script/TatManagerService.h"
#include "script/TatVM.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/fsroot/FsrootWriter.h"

namespace {

// Shared by both cases: sceneScript() loads and moves this many pictures, and the floor case makes
// as many sprites, so a new count changes both sides together.
constexpr int32_t kPictures = 16;
constexpr int32_t kPictureSize = 64;
constexpr int32_t kMessageLength = 200;
// Above kMessageLength, so the floor's writer has more slots than the 200 characters it puts
// between two clears.
constexpr int32_t kGlyphSprites = 256;
// The engine's path for the file that StoryWorld writes as common/script_tat/opx3/bench.txt under
// fsroot(). The two spellings must change together, or startScript() looks for a file that was not
// written.
constexpr const char16_t* kScript = u"/common/script_tat/opx3/bench.txt";

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The callback gives one value for each pixel, so the picture is a flat colour and only its size
// varies between callers.
std::string png(int32_t width, int32_t height)
{
    const std::vector<uint8_t> bytes =
        qx::tools::LAnimeDataWriter::pngAtlas(width, height, [](int32_t, int32_t) { return 0xFF808080u; });
    return std::string(bytes.begin(), bytes.end());
}

// Sixteen pictures loaded and set moving without a wait for far longer than
// any run, then a speaker message that types one glyph a step.
std::string sceneScript()
{
    std::string script;
    for (int32_t i = 0; i < kPictures; ++i)
        script += "<ImageLoad " + std::to_string(i) + ",chara/p>\n";
    // Each picture gets its own target, from 600 for picture 0 to 615 for picture 15. The moves
    // come after all the loads, so a move never names a picture whose load tag is still to come.
    for (int32_t i = 0; i < kPictures; ++i)
        script += "<ImageMove " + std::to_string(i) + ",30000," + std::to_string(600 + i) + ",400,OFF>\n";
    std::string text;
    // Adds ten letters a round, so 200 is met exactly after 20 rounds. A length that is not a
    // multiple of ten would be overshot, and the floor, which clears at kMessageLength, would no
    // longer type the same amount.
    while (int32_t(text.size()) < kMessageLength)
        text += "ABCDEFGHIJ";
    return script + "<NameMess N," + text + ">\n<KW>\n";
}

// The game started on a data tree with the scene's files, the presenter and
// the script manager in its slots.
class StoryWorld {
public:
    StoryWorld() : m_root("qx_bench_story_"), m_adapter(m_log)
    {
        // The whole tree is written before m_root.start() puts the file system on it, and the file
        // system is up before the application starts.
        qx::tools::FsrootWriter::write(m_root.fsroot());
        writeFile(m_root.fsroot() / "spec_win/ui/adv/result_text_window.rtex", png(1024, 384));
        writeFile(m_root.fsroot() / "spec_win/chara/p.png", png(kPictureSize, kPictureSize));
        writeFile(m_root.fsroot() / "common/script_tat/opx3/bench.txt", sceneScript());
        RSystem::initialize();
        m_root.start();
        m_context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
        // RAppBase::start() reads the package pointer and size while it starts, so they have to be
        // set before m_app.start() below.
        RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());
        AdvPictureService::install(&m_pictures);
        TatManagerService::install();
        // Answers false for the step named "exit" and true for the others. The hook is static
        // state that outlives this object, which is why the destructor puts an empty one back.
        GameApp::setStepHook([](std::string_view step) { return step != "exit"; });
        // The result is kept rather than thrown: the cases turn a false into a skipped run, and
        // the destructor shuts down only an application that did start.
        started = m_app.start(0, nullptr, &m_adapter);
    }
    // The application shuts down first, while the services are still in their slots. What follows
    // clears state that is global, so that the next case can build its own StoryWorld without
    // pointers into this one.
    ~StoryWorld()
    {
        if (started)
            m_app.shutdown();
        GameApp::setStepHook({});
        GameScriptServiceSlot::install(nullptr);
        AdvPictureService::install(nullptr);
        RAppBase::setBuiltinPackage(nullptr, 0);
    }
    StoryWorld(const StoryWorld&) = delete;
    StoryWorld& operator=(const StoryWorld&) = delete;

    bool started = false;

private:
    // Declaration order matters. m_log comes before m_adapter, which is constructed with it, and
    // m_app comes last, so it is destroyed first while the context, the services and the data tree
    // still exist.
    BenchDataRoot m_root;
    std::vector<std::string> m_log;
    qx::test::RecordingAdapter m_adapter;
    RInputManager m_input;
    RGraphicContext m_context;
    AdvPictureService m_pictures;
    GameApp m_app;
};

// On false the run is already marked as skipped, and the caller must return at once, before it
// builds a StoryWorld.
bool openContext(benchmark::State& state)
{
    if (qx::test::GlTestContext::open())
        return true;
    state.SkipWithError("no GL context (run under xvfb-run -a)");
    return false;
}

void BM_StoryStep_engine(benchmark::State& state)
{
    if (!openContext(state))
        return;
    StoryWorld world;
    TatManager* manager = TatManager::instance();
    AdvPictureManager* pictures = AdvPictureManager::instance();
    // The null checks stand before startScript() because the short circuit protects the call
    // through manager.
    if (!world.started || !manager || !pictures || !manager->startScript(kScript)) {
        state.SkipWithError("the story scene did not start");
        return;
    }
    // The reference is held across the startScript() calls in the loop, so the case relies on the
    // manager keeping the same TatVM between scenes.
    TatVM& vm = *manager->vm();
    int64_t moving = 0;
    int64_t scenes = 0;
    for (auto _ : state) {
        // One iteration is one step: the script runs first, then the presenter acts on what the
        // script has just asked for.
        vm.execute();
        pictures->update();
        if (pictures->window().messageState == 0) {
            // Typed out: the same scene again, outside the timing.
            state.PauseTiming();
            // Only the restart is off the clock. What the restarted script does in the next
            // execute() is timed as part of the scene.
            manager->startScript(kScript);
            ++scenes;
            state.ResumeTiming();
        }
        // Adds 0 or 1 for the last picture alone. Its move tag is the last of the sixteen, so it
        // stands for the whole set; 990 moving steps in 1000 give a counter of 0.99.
        moving += pictures->pictureSlots().pictures[kPictures - 1].motionKind != 0;
    }
    // Near 1 when the pictures move throughout.
    state.counters["moving"] = double(moving) / double(state.iterations());
    // Near the message's length when it types a glyph a step.
    state.counters["steps_per_scene"] = double(state.iterations()) / double(std::max<int64_t>(scenes, 1));
}
BENCHMARK(BM_StoryStep_engine)->Name("StoryStep/engine")->Unit(benchmark::kMicrosecond);

// Starts the same world as the engine case, because the glyphs need the game's message font, but
// runs neither the script machine nor the presenter in the loop.
void BM_StoryStep_floor(benchmark::State& state)
{
    if (!openContext(state))
        return;
    StoryWorld world;
    if (!world.started) {
        state.SkipWithError("the game application did not start");
        return;
    }
    std::vector<rs_ptr<RSprite>> sprites;
    // The third argument falls from 249 to 234, so no two sprites share a value.
    for (int32_t i = 0; i < kPictures; ++i)
        sprites.push_back(RSprite::createOnScreen(0, 0, uint16_t(249 - i), nullptr, 0, 0, 0, 0, kPictureSize,
                                                  kPictureSize, 1.0f, 1, 2, RVector4{1.0f, 1.0f, 1.0f, 1.0f}));
    // Declared before the writer, which gets a raw pointer to the array, so the array outlives it.
    std::array<rs_ptr<RSprite>, kGlyphSprites> glyphs;
    RTextWriter writer;
    writer.init(glyphs.data(), kGlyphSprites, GameApp::messageFont());
    writer.screenId = 0;
    writer.originY = 456;
    writer.penY = 456.0f;
    writer.wrapWidth = 1056;
    writer.boxHeight = 128;
    float x = 0.0f;
    int32_t put = 0;
    for (auto _ : state) {
        // Shifts the sprites a little each step, so that the position passed is not the same one
        // again and again.
        x += 0.01f;
        for (const rs_ptr<RSprite>& sprite : sprites) {
            sprite->setColor(1.0f, 1.0f, 1.0f, 1.0f);
            sprite->setPositionXY(x, 400.0f);
            sprite->setScaleXY(1.0f, 1.0f);
        }
        benchmark::DoNotOptimize(writer.putChar(u'A'));
        // Starts a new message after 200 characters, as the engine case does, with the clearing
        // kept out of the timing.
        if (++put == kMessageLength) {
            state.PauseTiming();
            writer.clear();
            put = 0;
            state.ResumeTiming();
        }
    }
    // The sprites leave their screen and the writer lets go of its glyphs while the world is still
    // up; world is declared first and so is destroyed last.
    for (const rs_ptr<RSprite>& sprite : sprites)
        sprite->setScreen(nullptr);
    writer.releaseSprites();
}
BENCHMARK(BM_StoryStep_floor)->Name("StoryStep/floor")->Unit(benchmark::kMicrosecond);

} // namespace
