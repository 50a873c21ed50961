/*
 * Runs the whole program entry inside the test process and watches it through an observer that is
 * called with each step. The observer hears of a step before that step's work is done, so it can
 * look at what the earlier steps built, change something the step will read, or return false to
 * make the step fail. The tests compare the recorded steps, the exit status and the message boxes
 * with what they expect. Singletons, the current directory, the message sink and the platform
 * maker are global to the process, so the fixture sets them up and puts them back around each run.
 */
#include "game/app/GameMain.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/WglMainWindow.h"
#include "engine/core/RHeap.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_async.h"
#include "engine/fs/RFileSystem.h"
#include "engine/input/RInput.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameApp.h"
#include "game/app/GamePlatformManager.h"
#include "tests/support/GlTestHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

// Steps print as their numbers in failure messages.
void PrintTo(GameMainStep step, std::ostream* out)
{
    *out << static_cast<int>(step);
}

namespace {

using Step = GameMainStep;

// This is the same list for a full run and for one that stops at the GL check. The adapter is
// finalized early but destroyed only after the file thread has stopped, and the heaps go after the
// sound, input and file services.
const std::vector<Step> kTeardown = {
    Step::PlatformFinalize, Step::AdapterFinalize,       Step::SoundRelease, Step::InputTeardown,
    Step::FileThreadStop,   Step::AdapterDestroy,        Step::GraphicContextDestroy, Step::SoundDestroy,
    Step::InputDestroy,     Step::FileSystemDestroy,     Step::HeapsRelease, Step::SystemShutdown,
};

// The first list is taken by value, so the shared constants stay unchanged when the second list is
// appended.
std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The list ends with GlCheck because that is the last step which the full run and the old OpenGL
// run have in common.
const std::vector<Step> kStartUp = {
    Step::SystemInitialize, Step::PrefetchModules, Step::PlatformInitialize, Step::Heaps,
    Step::FileSystem,       Step::Input,           Step::Sound,              Step::GraphicContext,
    Step::Adapter,          Step::BuiltinPackage,  Step::GlCheck,
};

// A cabinet's platform: it has a daemon manager, whose input-callback field
// it keeps, and notes its calls in the shared log.
class CabinetPlatform : public GamePlatformManager {
public:
    // Static because GameMain::run gets its platform object from the maker, so the test never
    // holds a pointer to it. It must be set before the run, as initialize() writes through it at
    // once.
    static inline std::vector<std::string>* log = nullptr;
    static inline CabinetInputCallback callback = nullptr;

    bool initialize() override
    {
        log->push_back("platform initialize");
        return true;
    }
    bool finalize() override
    {
        log->push_back("platform finalize");
        return true;
    }
    bool setCabinetInputCallback(CabinetInputCallback cb) override
    {
        callback = cb;
        return true;
    }
};

// The program's surroundings: a temporary current directory with a minimal
// "fsroot/", the X11 video driver, the null sound driver and a recorder for
// the message boxes.
class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the change of directory below, or TearDown would have nothing to go back to.
        m_previousDirectory = std::filesystem::current_path();
        m_dir.write("fsroot/joystick.ini", "{}\n");
        std::filesystem::current_path(m_dir.path());
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // The sink captures the fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        RSystem::setMessageSink([this](const RMessageBox& box) { boxes.push_back(box); });
        // The game's teardown would end this process.
        GameApp::setStepHook([](std::string_view step) { return step != "exit"; });
    }
    void TearDown() override
    {
        RSystem::setMessageSink({});
        GameApp::setStepHook({});
        // The maker would otherwise outlive its test and build a CabinetPlatform whose log points
        // to a vector local to that test.
        GamePlatformManager::setMaker(nullptr);
        // Members are destroyed after TearDown, so the process has left the temporary directory by
        // the time m_dir goes.
        std::filesystem::current_path(m_previousDirectory);
    }

    std::vector<RMessageBox> boxes;

private:
    qx::test::TempDir m_dir;
    std::filesystem::path m_previousDirectory;
};

// Posts itself to the main thread until the application has run the frames,
// then looks at what is mounted and asks the loop to stop.
struct QuitAfterFrames {
    // A lower bound: the loop may have run more frames by the time the check sees the count.
    int32_t frames = 3;
    // Stays 0 if the check never finds enough frames, and the test's comparison with frames then
    // fails.
    int32_t seenFrames = 0;
    bool builtinMounted = false;

    // The task captures this, so the object has to outlive the main loop; the test declares it
    // before it calls GameMain::run.
    void post()
    {
        qx::_impl::Task_async::post([this] { check(); }, RSystem::mainThreadId());
    }
    // A check that comes too early posts the next one, so one task is waiting at a time. The
    // return after requestQuit() ends that chain.
    void check()
    {
        RAppBase* app = RAppBase::instance();
        if (app && app->totalFrames() >= frames) {
            seenFrames = app->totalFrames();
            // Looked up while the application still runs, because the teardown takes the
            // application away before the test can ask.
            builtinMounted = app->builtinLoader() && app->builtinLoader()->loadFile(u"/shader_def.json", 0, 16);
            app->requestQuit();
            return;
        }
        post();
    }
};

// The heaps are the four blocks of the start-up, with "Device Heap" twice.
void expectHeaps()
{
    // An ASSERT that fails in a void helper leaves only the helper. The run goes on, and the
    // failure is still counted against the test.
    RHeapTable* table = RHeapTable::instance();
    ASSERT_TRUE(table && table->isInitialised());
    // Shifting by 20 turns MiB into bytes and by 30 GiB. Counting the device heap once, 256 + 1024
    // + 48 + 2 gives the 1330 MiB that the memory error box names.
    const struct {
        int index;
        const char* name;
        size_t size;
    } heaps[] = {{0, "Main", size_t(256) << 20}, {1, "Device Heap", size_t(1) << 30}, {2, "BGM", size_t(48) << 20},
                 {3, "Device Heap", size_t(1) << 30}, {8, "Script", size_t(2) << 20}, {15, "Secret/PC-Only", 0}};
    for (const auto& h : heaps) {
        RHeap* heap = table->heap(h.index);
        ASSERT_NE(heap, nullptr) << h.index;
        EXPECT_STREQ(heap->name(), h.name);
        // The size is taken from the ends of the heap's range, so for row 15 the expected 0 means
        // that both ends are equal.
        EXPECT_EQ(heap->rangeEnd() - heap->rangeBegin(), h.size) << h.name;
    }
    EXPECT_EQ(table->heap(4), nullptr);
}

// Called from the Sound step, the first one at which both the file system and the input have been
// set up.
void expectInputAndFiles()
{
    RInputManager* input = RInputManager::instance();
    ASSERT_NE(input, nullptr);
    RInput* player = input->player(0);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isDefaultInput());
    EXPECT_TRUE(player->isInitialized());
    EXPECT_EQ(player->repeatDelay(), 30);
    EXPECT_EQ(player->repeatInterval(), 6);
    EXPECT_TRUE(RFileSystem::instance() && RFileSystem::instance()->isInitialised());
}

void expectSoundChannels()
{
    RSoundManager* sound = RSoundManager::s_instance;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isInitialized());
    // The guard holds the manager's lock for the whole loop and releases it when the function
    // returns.
    RScopedLock hold(sound->lock());
    // Compares presence with position: slots 0 to 15 must have a channel, and from slot 16 on
    // there must be none.
    for (int i = 0; i < RSoundManager::kSlotCount; ++i)
        EXPECT_EQ(sound->channel(i) != nullptr, i < 16) << "slot " << i;
}

void expectGraphics()
{
    RGraphicContext* context = RGraphicContext::instance();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->screenCount(), 1);
    EXPECT_EQ(context->unionBounds().x1, 1280);
    EXPECT_EQ(context->unionBounds().y1, 720);
    EXPECT_NE(RGraphicApiAdapter::adapter(), nullptr);
    EXPECT_NE(RGraphicApiAdapter::current(), nullptr);
}

TEST_F(GameMainTest, StartsRunsFramesAndTearsDownInOrder)
{
    QX_REQUIRE_DISPLAY();
    // Declared ahead of the run because the platform object writes to it until its finalize().
    std::vector<std::string> platformLog;
    CabinetPlatform::log = &platformLog;
    GamePlatformManager::setMaker([]() -> std::unique_ptr<GamePlatformManager> {
        return std::make_unique<CabinetPlatform>();
    });

    std::vector<Step> steps;
    QuitAfterFrames quit;
    const int32_t status = GameMain::run([&](Step step) {
        steps.push_back(step);
        switch (step) {
        case Step::FileSystem:
            expectHeaps();
            // By this step the platform must already have been given the game's converter, which
            // the stand-alone test below tries directly.
            EXPECT_EQ(CabinetPlatform::callback, &GameMain::convertCabinetInput);
            break;
        case Step::Sound:
            expectInputAndFiles();
            break;
        case Step::GraphicContext:
            expectSoundChannels();
            break;
        case Step::GlCheck:
            expectGraphics();
            break;
        case Step::Run:
            EXPECT_NE(GameApp::instance(), nullptr);
            // Posted from the observer, so the first check is already waiting when the step's own
            // work begins.
            quit.post();
            break;
        case Step::PlatformFinalize:
            // Only the first entry is there, since the observer is called ahead of the finalize;
            // the next step then finds the second one.
            EXPECT_EQ(platformLog, std::vector<std::string>{"platform initialize"});
            break;
        case Step::AdapterFinalize:
            EXPECT_EQ(platformLog.back(), "platform finalize");
            break;
        default:
            break;
        }
        return true;
    });

    EXPECT_EQ(status, GameMain::kExitOk);
    // The middle part, from GameApp to GameAppDestroy, is what a run gains once the GL check has
    // passed.
    EXPECT_EQ(steps, concat(concat(kStartUp, {Step::GameApp, Step::Start, Step::Run, Step::Shutdown,
                                              Step::GameAppDestroy}),
                            kTeardown));
    EXPECT_GE(quit.seenFrames, quit.frames);
    EXPECT_TRUE(quit.builtinMounted);
    EXPECT_TRUE(boxes.empty());
    // Everything main published has gone again.
    EXPECT_EQ(RHeapTable::instance(), nullptr);
    EXPECT_EQ(RFileSystem::instance(), nullptr);
    EXPECT_EQ(RInputManager::instance(), nullptr);
    EXPECT_EQ(RSoundManager::s_instance, nullptr);
    EXPECT_EQ(RGraphicContext::instance(), nullptr);
    EXPECT_EQ(RGraphicApiAdapter::adapter(), nullptr);
    EXPECT_EQ(GameApp::instance(), nullptr);
    EXPECT_EQ(GamePlatformManager::instance(), nullptr);
    EXPECT_FALSE(RSystem::isInitialised());
}

// The start-up failures that end the program before any window exists.
TEST_F(GameMainTest, EarlyFailuresEndBeforeAnyServiceExists)
{
    // Each row names the step to fail, the status and the exact steps expected. A heap failure
    // must still finalize the platform and shut the system down, while the two earlier failures
    // expect no further steps. A null box means that no message may appear.
    const struct {
        Step failing;
        int32_t status;
        std::vector<Step> steps;
        const char16_t* box;
    } cases[] = {
        {Step::SystemInitialize, GameMain::kExitSystem, {Step::SystemInitialize}, nullptr},
        {Step::PlatformInitialize,
         GameMain::kExitPlatform,
         {Step::SystemInitialize, Step::PrefetchModules, Step::PlatformInitialize},
         nullptr},
        {Step::Heaps,
         GameMain::kExitHeaps,
         {Step::SystemInitialize, Step::PrefetchModules, Step::PlatformInitialize, Step::Heaps, Step::PlatformFinalize,
          Step::SystemShutdown},
         u"[Memory Error]: The heaps could not be reserved <1330 MiB>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        // All rows share one fixture, so boxes left by the row before would spoil the count.
        boxes.clear();
        std::vector<Step> steps;
        bool serviceSeen = false;
        const int32_t status = GameMain::run([&](Step step) {
            steps.push_back(step);
            // Once true it stays true, so a service that existed at some step is noticed even if
            // it has gone by the end.
            serviceSeen = serviceSeen || RHeapTable::instance() || RSoundManager::s_instance ||
                          RGraphicApiAdapter::adapter() || WglMainWindow::mainWindow();
            // False for the chosen step alone makes it fail without any real fault in the system.
            return step != c.failing;
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(serviceSeen);
        // Asked again after the run, since the observer is not called once the last step's work is
        // done.
        EXPECT_EQ(RHeapTable::instance(), nullptr);
        EXPECT_EQ(RSoundManager::s_instance, nullptr);
        EXPECT_EQ(RGraphicApiAdapter::adapter(), nullptr);
        EXPECT_EQ(WglMainWindow::mainWindow(), nullptr);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].icon, RMessageBoxIcon::Error);
            EXPECT_EQ(boxes[0].caption, u"qx");
            EXPECT_EQ(boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(GameMainTest, OldOpenGlShowsItsBoxSkipsTheGameAndEndsWithMinusThree)
{
    QX_REQUIRE_DISPLAY();
    std::vector<Step> steps;
    bool gameAppMade = false;
    // The observer returns true throughout, so the failure comes from the game's own check of the
    // versions put in below.
    const int32_t status = GameMain::run([&](Step step) {
        steps.push_back(step);
        // What a GL 1.4 driver reports, through the adapter's version parse.
        if (step == Step::GlCheck)
            RGlCaps::setVersions("1.4 Mesa 22.3.6", "1.10");
        gameAppMade = gameAppMade || GameApp::instance();
        return true;
    });
    EXPECT_EQ(status, GameMain::kExitOpenGl);
    EXPECT_FALSE(gameAppMade);
    // The teardown is complete although the game was never made: the steps from GameApp to
    // GameAppDestroy are simply absent.
    EXPECT_EQ(steps, concat(kStartUp, kTeardown));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, RMessageBoxIcon::Error);
    EXPECT_EQ(boxes[0].caption, u"qx");
    EXPECT_EQ(boxes[0].okCaption, u"OK");
    // The 1.4 in the text is the leading number of the version string set above, without the
    // driver's name behind it.
    EXPECT_EQ(boxes[0].text, u"[Graphic Error]: The version of the OpenGL is 1.4 <Requred: 1.5 upper>");
    EXPECT_EQ(RGraphicApiAdapter::adapter(), nullptr);
    EXPECT_EQ(WglMainWindow::mainWindow(), nullptr);
}

TEST(GameMainCabinetInputTest, EachSwitchSetsItsBitsAndTheMaskComesBack)
{
    // Entry i belongs to switches[i]. Two switches set two bits each: 0x9 is 0x8 and 0x1, and
    // 0x80000010 is the top bit and 0x10.
    const uint32_t bits[9] = {0x800, 0x9, 0x80000010u, 0x20, 0x40, 0x2, 0x4, 0x80, 0x100};
    for (int i = 0; i < 9; ++i) {
        uint8_t switches[9] = {};
        switches[i] = 1;
        uint32_t mask = 0;
        // The function returns the pointer it was given, besides changing the mask behind it.
        EXPECT_EQ(GameMain::convertCabinetInput(&mask, switches), &mask);
        EXPECT_EQ(mask, bits[i]) << "switch " << i + 6;
    }
    // The bits are ORed in: what the mask held stays, and all switches
    // together give every bit of the table.
    const uint8_t all[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint32_t mask = 0x20000;
    GameMain::convertCabinetInput(&mask, all);
    // The table's bits come to 0x800009FF. The starting 0x20000 is not among them, so it shows
    // that old bits survive, and the result is 0x800209FF.
    EXPECT_EQ(mask, 0x20000u | 0x800 | 0x9 | 0x80000010u | 0x20 | 0x40 | 0x2 | 0x4 | 0x80 | 0x100);
    const uint8_t none[9] = {};
    // 0x1234 shares 0x20, 0x10 and 0x4 with the table. A converter that cleared the bits of open
    // switches would leave 0x1200 here.
    mask = 0x1234;
    GameMain::convertCabinetInput(&mask, none);
    EXPECT_EQ(mask, 0x1234u);
}

} // namespace
