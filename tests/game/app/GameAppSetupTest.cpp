/*
 * The application is run from set-up to teardown with its steps recorded, to check their order and
 * what each leaves behind: pools, modes, versions, title key, fonts and language. Most tests
 * prepare files or install a recording service, then call runGameApp, whose callback runs between
 * set-up and teardown. Anything read during set-up must therefore be in place before that call.
 * The initial mode is replaced by one that logs its calls, and the slots and creators changed here
 * are global, so they are put back afterwards. The pool table and the camera presets are checked
 * without a running application.
 */
#include "game/app/GameApp.h"

#include "engine/core/RObjectPool.h"
#include "game/app/GameAppPools.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameTextLanguage.h"
#include "game/app/LGameData.h"
#include "tests/game/app/GameAppRun.h"
#include "tools/fsroot/FsrootWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A global, because the modes are made through a plain function pointer and are destroyed during
// teardown, after the test's callback has returned.
std::vector<std::string> g_modeLog;

class LoggedMode : public LGameMode {
public:
    void enter() override { g_modeLog.push_back("mode enter"); }
    void exit() override { g_modeLog.push_back("mode exit"); }
    ~LoggedMode() override { g_modeLog.push_back("mode delete"); }
};

// Logs an exit as well, so that a missing "sub exit" in the log proves that teardown did not call
// it.
class LoggedSubMode : public LSubMode {
public:
    void exit() override { g_modeLog.push_back("sub exit"); }
    ~LoggedSubMode() override { g_modeLog.push_back("sub delete"); }
};

// The application owns the mode it gets from here and deletes it at teardown.
LGameMode* createLogged()
{
    return new LoggedMode;
}

// Copies the key and the name, so they can still be checked once the application is gone.
class KeyRecorder : public GameServerSetup {
public:
    void setupGameServer(const std::vector<uint8_t>& titleKey, const std::u16string& playerName) override
    {
        key = titleKey;
        name = playerName;
        ++calls;
    }
    std::vector<uint8_t> key;
    std::u16string name;
    int32_t calls = 0;
};

class PictureRecorder : public GameStoryPictureService {
public:
    void setup() override { log.push_back("setup"); }
    void teardown() override { log.push_back("teardown"); }
    std::vector<std::string> log;
};

// Sixty-four hex digits make a key of 32 bytes, from 0x01 to 0xEF.
const std::string kKeyDigits = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class GameAppSetupTest : public qx::test::GameAppFsTest {
protected:
    void SetUp() override
    {
        GameAppFsTest::SetUp();
        // The creator table is shared by the whole process, so TearDown registers null for this
        // mode again.
        LGameMode::registerCreator(kGameModeInit, createLogged);
        g_modeLog.clear();
    }
    void TearDown() override
    {
        LGameMode::registerCreator(kGameModeInit, nullptr);
        GameServerSetupSlot::install(nullptr);
        GameAppFsTest::TearDown();
    }

    void writeKeys(const std::string& digits, std::filesystem::perms perms)
    {
        // The mode of the file is part of the test: the same key is taken or refused depending on
        // who may read it.
        std::filesystem::permissions(m_dir.write("gameserver.keys", "titleKey = " + digits + "\n"), perms);
    }

    void writeAppInfo(const std::string& json) { put("/common/app_info.rson", json); }
};

using qx::test::runGameApp;

TEST(GameAppPools, TableHoldsThePoolsInOrderWithTheirKindsAndCounts)
{
    struct Row {
        const char* name;
        int32_t kind;
        int32_t blocks;
    };
    // The array has the size of the pool table. A surplus row would not compile, and a missing one
    // would leave a null name that fails the comparison.
    const Row expected[kGameAppPoolCount] = {
        {"RWeakPtrSharedData", 0, 1024}, {"RMemBlock", 1, 1536},         {"RTexture", 1, 2048},
        {"RMesh", 1, 1024},             {"RFog", 0, 8},                  {"RMaterial", 0, 256},
        {"RShader", 1, 256},            {"RNode", 1, 4096},              {"RWorldNode", 1, 4},
        {"RCameraNode", 1, 16},         {"RMeshNode", 1, 2048},          {"RBoneMdlNode", 1, 256},
        {"RBoneShadowNode", 1, 64},     {"RBoneMdlRenderNode", 1, 640},  {"RParticleEmitterNode", 2, 512},
        {"RSceneNode", 1, 256},         {"RModelNode", 1, 512},          {"RRenderTargetNode", 1, 32},
        {"RSprite", 1, 3072},           {"RRenderTargetSprite", 1, 32},  {"RTextureServer", 1, 512},
        {"RRenderdTexBuffer", 1, 64},   {"RSoundData", 1, 128},          {"LCompositeLayer", 1, 256},
        {"LImageLayer", 1, 1280},       {"LTextLayer", 1, 512},          {"LAnimeLayer", 1, 512},
        {"LAnimeTextLayer", 1, 256},    {"LFrameLayer", 1, 128},         {"LSsLayer", 1, 128},
        {"LAnimeSprite", 1, 1024},
    };
    const GameAppPoolEntry* pools = gameAppPools();
    for (int32_t i = 0; i < kGameAppPoolCount; ++i) {
        EXPECT_STREQ(pools[i].name, expected[i].name) << i;
        EXPECT_EQ(pools[i].kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(pools[i].blocksPerChunk, expected[i].blocks) << expected[i].name;
        EXPECT_GT(pools[i].blockSize, 0) << expected[i].name;
        ASSERT_NE(pools[i].pool, nullptr) << expected[i].name;
        // Comparing only with the entries before it checks each pair of pools once.
        for (int32_t j = 0; j < i; ++j)
            EXPECT_NE(pools[i].pool, pools[j].pool) << expected[i].name << " shares a pool";
    }
}

TEST_F(GameAppSetupTest, SetUpAndTeardownRunInOrderAndLeaveTheFirstModeToTheFirstFrame)
{
    QX_REQUIRE_GL_CONTEXT();
    // Any value other than -1 will do here, since set-up is expected to put it back to -1.
    LGameMode::testScenarioIndex = 5;
    bool fadeReleased = false;
    // Takes the place of the fixture's hook and still records the steps. The fade is looked at
    // during the "exit" step because the application instance still exists then. Returning false
    // skips that step, so the process goes on.
    GameApp::setStepHook([&](std::string_view step) {
        steps.emplace_back(step);
        if (step == "exit") {
            const GameFade& fade = GameApp::instance()->fade();
            fadeReleased = !fade.isCovered() && !fade.isFading() && !fade.sprite();
        }
        return step != "exit";
    });
    runGameApp([&](GameApp& app) {
        const std::vector<std::string> setup = {
            "screen",        "appInfo",        "pipeline",     "worlds",   "fonts",          "compositor",
            "renderedText",  "caches",         "messages",     "loadingLayers", "input",     "sound",
            "storyPictures", "playData",       "fieldLoader",  "effectLoader", "systemSaveData", "scriptData",
            "modes",         "frameRate",      "creditOverlay", "gameServer", "overlays",       "heartbeat",
        };
        EXPECT_EQ(steps, setup);
        // Set-up has been compared, so the log starts afresh for the teardown.
        steps.clear();
        for (int32_t i = 0; i < kGameAppPoolCount; ++i)
            EXPECT_TRUE(gameAppPools()[i].pool->isInitialised()) << gameAppPools()[i].name;
        EXPECT_TRUE(app.version().empty());
        EXPECT_TRUE(app.libraryVersion().empty());
        EXPECT_EQ(app.modes().currentMode(), nullptr);
        EXPECT_EQ(app.modes().currentId(), kGameModeNone);
        EXPECT_EQ(app.modes().previousId(), kGameModeNone);
        // Set-up only asks for the first mode. It is the next mode while there is still no current
        // one, and the first preUpdate makes it.
        EXPECT_EQ(app.modes().nextId(), kGameModeInit);
        EXPECT_EQ(app.modes().modeWait(), 0);
        EXPECT_EQ(LGameMode::testScenarioIndex, -1);
        EXPECT_EQ(app.targetFps(), 60);
        ASSERT_TRUE(app.fade().sprite()) << "the cover sprite is made at set-up";
        EXPECT_EQ(app.fade().sprite()->screen, GameApp::uiScreen(0));
        EXPECT_TRUE(app.fade().sprite()->isHidden());
        ASSERT_NE(GameApp::world(), nullptr);
        EXPECT_EQ(GameApp::world()->getCamera().get(), GameApp::worldCamera());
        for (uint16_t id : {0, 1, 2})
            EXPECT_NE(GameApp::uiScreen(id), nullptr) << id;

        app.preUpdate(1.0f, 1.0f);
        ASSERT_NE(app.modes().currentMode(), nullptr) << "the first frame makes the initialisation mode";
        EXPECT_EQ(app.modes().currentId(), kGameModeInit);
        // Ownership passes to the application, which deletes both sub-modes at teardown. There are
        // two so that the whole stack is seen to be cleared.
        ASSERT_TRUE(app.pushSubMode(new LoggedSubMode));
        ASSERT_TRUE(app.pushSubMode(new LoggedSubMode));
        // Puts the fade to use, so that the teardown has something to release.
        app.fadeOutBlack(0, 0);
        // Drops the "mode enter" entry, which leaves only teardown calls to compare.
        g_modeLog.clear();
    });
    EXPECT_TRUE(fadeReleased) << "the teardown uncovers and drops the cover sprite";
    const std::vector<std::string> teardown = {"platformFrame", "overlays", "modes", "services", "behaviours",
                                               "sound",         "input",    "layers", "handles", "exit"};
    EXPECT_EQ(steps, teardown);
    // The stack of sub-modes goes first, and the game mode gets its exit before it is deleted.
    EXPECT_EQ(g_modeLog, (std::vector<std::string>{"sub delete", "sub delete", "mode exit", "mode delete"}))
        << "stacked sub-modes go without their exit; the game mode exits";
    // These are static, so they can be asked after the application is gone, and they must not keep
    // pointing at freed objects.
    EXPECT_EQ(GameApp::world(), nullptr);
    EXPECT_EQ(GameApp::messageFont(), nullptr);
}

TEST_F(GameAppSetupTest, VersionsComeFromTheAppInfoTable)
{
    QX_REQUIRE_GL_CONTEXT();
    // A missing key leaves only its own version empty, while a document that is not a table leaves
    // both empty. The application still starts in each case.
    struct Case {
        const char* name;
        std::string document;
        std::u16string version;
        std::u16string library;
    };
    const Case cases[] = {
        {"both", R"({"version": "1.02", "version_qxlib": "3.4"})", u"1.02", u"3.4"},
        {"one key", R"({"version": "1.02"})", u"1.02", u""},
        {"not a table", R"(["1.02"])", u"", u""},
        {"null", "null", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAppInfo(c.document);
        // The table is read during set-up, so each document needs a run of its own.
        runGameApp([&](GameApp& app) {
            EXPECT_EQ(app.version(), c.version);
            EXPECT_EQ(app.libraryVersion(), c.library);
        });
    }
}

TEST_F(GameAppSetupTest, TitleKeyReachesTheGameServerSetUpAndNoLog)
{
    QX_REQUIRE_GL_CONTEXT();
    using std::filesystem::perms;
    // A key that is not accepted arrives empty and not shortened: 63 digits give 0 bytes, not 31.
    // The same goes for a file that group and others may read. The server set-up is still called
    // once either way.
    struct Case {
        const char* name;
        std::string digits;
        perms mode;
        size_t keyBytes;
    };
    const Case cases[] = {
        {"owner only", kKeyDigits, perms::owner_read | perms::owner_write, 32},
        {"63 digits", kKeyDigits.substr(1), perms::owner_read | perms::owner_write, 0},
        {"mode 0644", kKeyDigits, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeKeys(c.digits, c.mode);
        KeyRecorder recorder;
        // The recorder has to be in place before the run, since the server is set up while the
        // application starts.
        GameServerSetupSlot::install(&recorder);
        ::testing::internal::CaptureStderr();
        runGameApp([](GameApp&) {});
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The recorder lives for one pass of the loop, so the slot is cleared before it goes. Its
        // copies are read below.
        GameServerSetupSlot::install(nullptr);
        EXPECT_EQ(recorder.calls, 1);
        EXPECT_EQ(recorder.name, u"Vivid Player");
        // A fatal check, because the bytes at 0 and 31 are read next and an empty key has neither.
        ASSERT_EQ(recorder.key.size(), c.keyBytes);
        if (c.keyBytes != 0) {
            EXPECT_EQ(recorder.key[0], 0x01);
            EXPECT_EQ(recorder.key[31], 0xEF);
        }
        // Looking for just the first 16 digits also catches a log line that prints part of the
        // key.
        EXPECT_EQ(err.find(c.digits.substr(0, 16)), std::string::npos) << "the key is never logged";
    }
}

TEST_F(GameAppSetupTest, MessageFontOfEachLanguageWithTheButtonGlyphs)
{
    QX_REQUIRE_GL_CONTEXT();
    ASSERT_TRUE(qx::tools::FsrootWriter::write(root()));
    // Japanese goes in as 4 and must come out as 1, both in the stored setting and in the
    // application.
    GameTextLanguage::set(4);
    PictureRecorder pictures;
    GameStoryPictureServiceSlot::install(&pictures);
    runGameApp([&](GameApp& app) {
        EXPECT_EQ(app.version(), u"0.1-synthetic");
        EXPECT_EQ(GameTextLanguage::get(), 1) << "the initial Japanese is stored as 1";
        EXPECT_EQ(app.language(), 1);
        RFont* font = GameApp::messageFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->customGlyphCount(), GameApp::kButtonGlyphCount);
        EXPECT_TRUE(font->fallbackEnabled());
        // U+25A1 is a white square, drawn in place of characters that the font lacks.
        EXPECT_EQ(font->fallbackCharacter(), 0x25A1);
        const RFontCustomGlyph* first = font->findCustomGlyph(0x24B6);
        ASSERT_NE(first, nullptr) << "U+24B6 draws frame 0 of anime data 2";
        EXPECT_TRUE(first->texture);
        EXPECT_EQ(first->x, 0);
        EXPECT_EQ(first->y, 0);
        EXPECT_EQ(first->width, qx::tools::FsrootWriter::kButtonCell);
        const RFontCustomGlyph* last = font->findCustomGlyph(0x3288);
        ASSERT_NE(last, nullptr);
        // The last glyph sits in column 3 and row 3 of the sheet, both counted from 0.
        EXPECT_EQ(last->x, 3 * qx::tools::FsrootWriter::kButtonCell);
        EXPECT_EQ(last->y, 3 * qx::tools::FsrootWriter::kButtonCell);

        LGameData* playData = LGameData::instance();
        ASSERT_NE(playData, nullptr);
        pictures.log.clear();
        // The 5 serves as a marker: it survives when the bar is left alone and is lost when the
        // bar is built again.
        playData->guideBar().set(5);
        // Language 1 is already current, so the font must be the same object, not merely an equal
        // one.
        app.setLanguage(1);
        EXPECT_EQ(GameApp::messageFont(), font) << "the current language changes nothing";
        EXPECT_TRUE(pictures.log.empty());
        EXPECT_EQ(playData->guideBar().currentId(), 5);
        // Each value differs from the one before, starting from 1, so each call is a real change.
        // Language 3 is current when the loop ends.
        for (int32_t language : {0, 2, 3}) {
            SCOPED_TRACE(language);
            pictures.log.clear();
            playData->guideBar().set(5);
            app.setLanguage(language);
            EXPECT_EQ(app.language(), language);
            ASSERT_NE(GameApp::messageFont(), nullptr);
            EXPECT_EQ(GameApp::messageFont()->customGlyphCount(), GameApp::kButtonGlyphCount);
            // The old pictures have to be taken down before the new ones are set up, and this
            // happens once for each change.
            EXPECT_EQ(pictures.log, (std::vector<std::string>{"teardown", "setup"})) << "story pictures rebuilt";
            EXPECT_FALSE(playData->guideBar().isBarShown()) << "the guide bar is built again";
        }
        // Each language reads its own package: without it the font stays null.
        const std::pair<int32_t, const char*> packages[] = {
            {0, "message_en"}, {2, "message_zhtw"}, {3, "message_kr"}, {1, "message"}};
        // Asking for the current language does nothing, so the order matters. The loop above ended
        // on 3, and 0, 2, 3, 1 makes each step a real change. With 3 first, the font already
        // loaded would stay.
        for (const auto& [language, name] : packages) {
            SCOPED_TRACE(name);
            std::filesystem::remove(root() / "spec_win/font" / (std::string(name) + ".font.memfs"));
            app.setLanguage(language);
            EXPECT_EQ(GameApp::messageFont(), nullptr) << "a missing package leaves the font null";
            // The language changes even when its font cannot be loaded, so users of messageFont()
            // must be ready for null.
            EXPECT_EQ(app.language(), language);
        }
    });
    // The recorder is taken out only after the run, so it is still there for any call during
    // teardown.
    GameStoryPictureServiceSlot::install(nullptr);
}

TEST(GameAppCamera, PresetsPlaceTheCameraInTheWorldOrAroundThePivot)
{
    rs_ptr<RWorldNode> world(new RWorldNode);
    rs_ptr<RCameraNode> camera(new RCameraNode);
    // Preset 0 without a pivot makes the camera a child of the world at z 14, sees from 1 to 200
    // and opens 30 degrees, about 0.5236 radians.
    ASSERT_TRUE(GameApp::applyCameraPreset(world.get(), camera.get(), 0, nullptr));
    EXPECT_EQ(camera->position, (RVector3{0.0f, 0.0f, 14.0f}));
    EXPECT_EQ(camera->nearDistance, 1.0f);
    EXPECT_EQ(camera->farDistance, 200.0f);
    EXPECT_NEAR(camera->fieldOfView, 30.0f * std::numbers::pi_v<float> / 180.0f, 1e-6f);
    EXPECT_EQ(camera->getParent(), world.get());
    EXPECT_EQ(world->getCamera(), camera);

    rs_ptr<RNode> pivot(new RNode);
    world->addChild(pivot.get());
    // With a pivot the camera moves under it and keeps the same local position. The tilt of -45
    // degrees about x and 45 about y goes to the pivot, so the camera looks at it from 14 units
    // away.
    ASSERT_TRUE(GameApp::applyCameraPreset(world.get(), camera.get(), 0, pivot.get()));
    EXPECT_EQ(camera->getParent(), pivot.get());
    EXPECT_EQ(camera->position, (RVector3{0.0f, 0.0f, 14.0f})) << "distance 14 from the pivot";
    EXPECT_NEAR(pivot->rotation.x, -std::numbers::pi_v<float> / 4.0f, 1e-6f);
    EXPECT_NEAR(pivot->rotation.y, std::numbers::pi_v<float> / 4.0f, 1e-6f);
    EXPECT_EQ(pivot->rotation.z, 0.0f);

    // A null pivot brings the camera back out into the world. Preset 1 stands at z 400, which the
    // checks below rely on.
    ASSERT_TRUE(GameApp::applyCameraPreset(world.get(), camera.get(), 1, nullptr));
    EXPECT_EQ(camera->farDistance, 1000.0f);
    // An unknown preset is refused before anything is touched, so the camera still has the values
    // of preset 1.
    for (int32_t preset : {3, -1}) {
        EXPECT_FALSE(GameApp::applyCameraPreset(world.get(), camera.get(), preset, nullptr)) << preset;
        EXPECT_EQ(camera->farDistance, 1000.0f) << "nothing changed";
        EXPECT_EQ(camera->position, (RVector3{0.0f, 0.0f, 400.0f}));
    }
}

} // namespace
