/*
 * Plays sound effects, music and voices through the game's sound front-end on a loopback device,
 * then checks the outcome on the channels or in the rendered samples. The fixture writes a small
 * data tree, starts the manager and then the front-end, and takes them down in the opposite order.
 * The tests share one channel layout: music on 0, sound effects on 1 to 9 and voices on 10 to 15.
 * Sound time advances by rendering, so a sound ends when a test has pulled enough frames.
 * Settings, volumes and the installed daemon are reached through static calls, which is why the
 * fixture loads or clears some of them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/SystemSaveData.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/sound/WaveWriter.h"

using qx::tools::WaveWriter;

namespace {

// The waves and the loopback device share this rate, so 4800 rendered frames are a tenth of a
// second of sound.
constexpr uint32_t kRate = 48000;

// A mono 1000 Hz sine has a period of 48 frames at this rate, so even a short measuring window
// holds a full crest and its peak can be compared with the amplitude.
std::vector<uint8_t> wave(uint32_t frames, double amplitude = 0.8)
{
    return WaveWriter::pcm16Wave(1, kRate, qx::tools::sineWave(frames, 1, 1000.0, kRate, amplitude));
}

class CabinetDaemon : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};

// The sound manager on a loopback device and the front-end over an
// "se.memfs" of PCM WAVE entries named as the game names them.
class GameSoundTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        // Settings outlast a test, so each one loads them from its own folder and not from what an
        // earlier test wrote to arcade.ini.
        qx::arcadelib::loadSettings(m_dir.path().string());
        RMemfsWriter package;
        const uint32_t second = kRate;
        // These last a full second and therefore still play after the 200 frames of
        // finishShortSounds, while se_motion_end below is over after 100.
        for (const char16_t* name : {u"/se_sys_enter.xwm", u"/se_ui_tabchg.xwm", u"/se_cancel.xwm", u"/pyne_success.xwm",
                                     u"/se_get_ruck.xwm", u"/se_motion_start.xwm", u"/v0.xwm", u"/v1.xwm"})
            package.add(name, wave(second));
        package.add(u"/se_motion_end.xwm", wave(100));
        package.add(u"/se_sys_cancel.xwm", WaveWriter()
                                               .chunk("fmt ", WaveWriter::fmtPcm(2, 44100, 16, 0x161))
                                               .chunk("dpds", std::vector<uint8_t>(8, 0))
                                               .chunk("data", std::vector<uint8_t>(32, 0))
                                               .bytes("XWMA"));
        putPackage("/spec_win/se/se.memfs", package);
        const std::vector<uint8_t> music = wave(second);
        put("/spec_win/bgm/TOV3_LOGO.wav", std::string(music.begin(), music.end()));

        m_manager = std::make_unique<RSoundManager>();
        auto loopback = qx::audio::AudioDevice::openLoopback(kRate);
        ASSERT_TRUE(loopback);
        // The raw pointer has to be taken before the move, which leaves loopback empty. The
        // manager owns the device from then on, so m_device is valid only until m_manager is
        // reset.
        m_device = loopback.get();
        m_manager->initialize(std::move(loopback));
        GameSound::initialize();
    }

    void TearDown() override
    {
        // The front-end is closed while the manager it plays through still exists.
        GameSound::terminate();
        m_manager.reset();
        // A test's daemon is a local of the test body, so the slot must not keep pointing at it
        // when the next test starts.
        GameDaemonService::install(nullptr);
        GameStoryFastForward::setActive(false);
        FsTestRoot::TearDown();
    }

    RSoundChannel* channel(int i) const { return m_manager->channel(i); }

    // Returns the loudest left sample, as the mix is interleaved stereo and only index 2 * i is
    // read. The skipped frames are rendered but not measured, which keeps a starting or changing
    // volume out of the result. Each call moves the playing sounds on by the full frame count.
    double peak(uint32_t frames, uint32_t skip = 0)
    {
        std::vector<float> mix(size_t(frames) * 2);
        m_device->render(mix.data(), frames);
        double top = 0.0;
        for (uint32_t i = skip; i < frames; ++i)
            top = std::max(top, std::abs(double(mix[2 * i])));
        return top;
    }

    // Renders past the end of the short sounds and frees their channels.
    void finishShortSounds()
    {
        // 200 frames outrun the 100 of se_motion_end. Rendering alone does not give the channel
        // back; the manager's frame service has to follow.
        peak(200);
        m_manager->serviceFrame();
    }

    std::unique_ptr<RSoundManager> m_manager;
    qx::audio::AudioDevice* m_device = nullptr;
};

}

TEST(GameSoundTables, RowsFollowTheirRules)
{
    using namespace GameSound;
    EXPECT_EQ(soundFileTable()[140].name, u"se_ui_tabchg");
    EXPECT_EQ(soundFileTable()[222].name, u"se_motion_end");
    EXPECT_TRUE(soundFileTable()[0].name.empty());
    int32_t quiet = 0;
    for (const SoundFileEntry& row : soundFileTable())
        quiet += row.volume == 0.1f && row.name == u"se_cancel";
    // Several rows may name the same file with different volumes, so the quiet cancel sound is
    // counted over the whole table and not looked up.
    EXPECT_EQ(quiet, 6);

    struct Case {
        int32_t id;
        uint32_t sound;
    };
    // SE ids and file rows are numbered apart. Here 165 borrows row 122, after which 166 and 214
    // sit one row lower (165 and 213), 215 matches its own number, 216 has no sound and 223 ends
    // on row 222.
    for (const Case& c : {Case{0, 0}, {1, 1}, {114, 140}, {164, 164}, {165, 122}, {166, 165}, {214, 213},
                          {215, 215}, {216, 0}, {217, 216}, {223, 222}}) {
        EXPECT_EQ(seTable()[c.id].soundNumbers, (std::array<uint32_t, 4>{c.sound, 0, 0, 0})) << c.id;
    }
    // The tab belongs to the stored name, so a tidied table would no longer match.
    EXPECT_EQ(seTable()[36].secondName, u"SEID_EnemyShotGun\t");
    EXPECT_EQ(seTable()[0].secondName, u"NONE");

    EXPECT_EQ(findSe(u"SEID_EnemyOtamaReduce"), 42);
    EXPECT_EQ(findSe(u"SEID_Pyne_InsertCoin"), 223);
    EXPECT_EQ(findSe(u"SEID_Nothing"), 0);
    EXPECT_EQ(findBgm(u"BGM_TOVF_MENU"), 30);
    EXPECT_EQ(bgmTable()[30].path, u"/spec_win/bgm/TOVF_MENU.wav");
    EXPECT_TRUE(bgmTable()[0].path.empty());
    EXPECT_EQ(findBgm(u"BGM_NOTHING"), 0);
    EXPECT_EQ(findMovie(u"TUTORIAL01_k"), 15);
    EXPECT_EQ(movieTable()[15].path, u"/spec_win/movie/renika_tutorial01_hn.webm");
    // A movie that is not found gives 16, the row with an empty path, whereas unknown sounds and
    // music give 0.
    EXPECT_EQ(findMovie(u"NOTHING"), 16);
    EXPECT_TRUE(movieTable()[16].path.empty());
}

TEST_F(GameSoundTest, AttractModeSilencesAllButTheCardAndCoinSounds)
{
    CabinetDaemon daemon;
    GameDaemonService::install(&daemon);
    // With a daemon installed and advertizeSound not set, an ordinary sound is refused with -1
    // while id 223 still gets a channel.
    EXPECT_EQ(GameSound::playSe(1, false), -1);
    const int32_t coin = GameSound::playSe(223, false);
    EXPECT_GE(coin, 1);
    EXPECT_TRUE(GameSound::isSePlaying(223));
    GameSound::playBgm(1, 0, true);
    EXPECT_FALSE(GameSound::isBgmPlaying());

    // The front-end is not started again after the reload, so the setting has to be looked up when
    // a sound is played. Switching it back to 0 below proves the same in the other direction.
    m_dir.write("arcade.ini", "advertizeSound = 1\n");
    qx::arcadelib::loadSettings(m_dir.path().string());
    EXPECT_GE(GameSound::playSe(1, false), 1);
    m_dir.write("arcade.ini", "advertizeSound = 0\n");
    qx::arcadelib::loadSettings(m_dir.path().string());
    EXPECT_EQ(GameSound::playSe(1, false), -1);
}

TEST_F(GameSoundTest, SeIdsPlayTheirSoundFilesOrNothing)
{
    // Different ways to have nothing to play: 0 is the NONE entry, 216 maps to sound 0, -1 and 224
    // lie outside the ids, and 3 has no file in the package. Each must give -1 and not a channel.
    for (int32_t id : {0, 216, -1, 224, 3 /* no such file */})
        EXPECT_EQ(GameSound::playSe(id, false), -1) << id;
    // This call takes file rows, not SE ids. The last row is 222, so 223 is refused here although
    // it is the coin sound as an SE id.
    for (int32_t n : {0, -1, 223, 100000})
        EXPECT_EQ(GameSound::playSoundIndex(n, false), -1) << n;

    const int32_t menu = GameSound::playSe(114, false);
    ASSERT_GE(menu, 1);
    EXPECT_TRUE(GameSound::isSePlaying(140)) << "114 plays the file of row 140";
    EXPECT_EQ(channel(menu)->volume(), 0.4f);

    // An xWMA entry is told by its content and refused.
    GameSound::playSe(2, false);
    EXPECT_FALSE(GameSound::isSePlaying(2));

    // Once every SE channel is busy nothing more plays.
    for (int i = 0; i < 8; ++i)
        GameSound::playSe(5, true);
    // The sound of id 114 holds one channel and the eight plays above take the rest of 1 to 9, so
    // the next request finds none and must not push out a running sound.
    EXPECT_EQ(GameSound::playSe(6, false), -1);
    GameSound::stopAllSe();
    GameSound::stopSe(114);
}

TEST_F(GameSoundTest, BgmPlaysOnceAtItsVolumeAndIdZeroSilences)
{
    GameSound::setVolume(GameSound::kMaster, 0.5f);
    GameSound::setVolume(GameSound::kBgm, 0.8f);
    GameSound::setVolume(GameSound::kBgmLevel, 0.5f);
    GameSound::playBgm(1, 0, true);
    ASSERT_TRUE(GameSound::isBgmPlaying());
    // The wave's 0.8 times the music volume 0.8, master 0.5, level 0.5 and a further fixed 0.5
    // gives 0.08. The first 1000 frames are left out of the measurement.
    EXPECT_NEAR(peak(4800, 1000), 0.8 * 0.8 * 0.5 * 0.5 * 0.5, 1e-3);

    // The sound pointer and the played time are kept to tell a continued piece from a restarted
    // one, which would sound the same in the peak.
    const RSoundData* playing = channel(0)->sound().get();
    const float played = channel(0)->getPlayedSeconds();
    GameSound::setVolume(GameSound::kBgm, 0.4f);
    GameSound::playBgm(1, 0, true);
    EXPECT_EQ(channel(0)->sound().get(), playing);
    EXPECT_GE(channel(0)->getPlayedSeconds(), played) << "not restarted";
    // The new volume reaches the running piece without a restart: 0.8 * 0.4 * 0.125 is 0.04. Half
    // of the render is skipped to let the change settle.
    EXPECT_NEAR(peak(9600, 4800), 0.8 * 0.4 * 0.5 * 0.5 * 0.5, 1e-3);

    GameSound::playBgm(0, 0, true);
    EXPECT_NEAR(peak(256), 0.0, 1e-6);
    EXPECT_FALSE(GameSound::isBgmPlaying());
    // Id 0 is current: a new play of 1 starts again.
    GameSound::playBgm(1, 0, true);
    EXPECT_TRUE(GameSound::isBgmPlaying());
    GameSound::stopBgm(0);
    // No expectation follows the last two plays; the calls only have to return.
    GameSound::playBgm(44, 0, true);
    GameSound::playBgm(-1, 0, true);
}

TEST_F(GameSoundTest, SystemSoundsSurviveTheGamesStops)
{
    const int32_t enter = GameSound::playSe(1, true);
    // Id 223 plays se_motion_end, the 100-frame sound, so its channel is free again after
    // finishShortSounds while the one-second enter sound goes on.
    const int32_t coin = GameSound::playSe(223, false);
    ASSERT_GE(enter, 1);
    ASSERT_GE(coin, 1);
    finishShortSounds();
    ASSERT_FALSE(channel(coin)->isPlaying());
    // A later sound lands on the coin's channel, which stays spared.
    const int32_t later = GameSound::playSe(5, true);
    ASSERT_EQ(later, coin);
    const int32_t other = GameSound::playSe(6, true);
    ASSERT_GE(other, 1);

    // The sparing goes by channel number and not by what plays there: sound 5 survives because it
    // took over the coin's channel, while sound 6 is stopped.
    GameSound::stopSeExceptSystem();
    EXPECT_FALSE(channel(enter)->isStopping());
    EXPECT_FALSE(channel(coin)->isStopping());
    EXPECT_TRUE(channel(other)->isStopping());

    GameSound::pauseSe(true);
    EXPECT_FALSE(channel(enter)->isPaused());
    GameSound::pauseSe(false);

    GameSound::setChannelVolume(coin, 0, 0.5f);
    EXPECT_FLOAT_EQ(channel(coin)->volume(), 0.4f * 0.5f);
    // A stop aimed at the coin's channel is ignored, but the same call stops the enter sound, so
    // the two spared channels are not protected alike.
    GameSound::stopChannel(coin, 0);
    EXPECT_FALSE(channel(coin)->isStopping());
    GameSound::stopChannel(enter, 0);
    EXPECT_TRUE(channel(enter)->isStopping());
    // Only SE channels 1 to 9 may be reached by this call. 10 is the first voice channel and must
    // keep its volume.
    for (int32_t outside : {0, 10, -1})
        GameSound::setChannelVolume(outside, 0, 0.0f);
    EXPECT_NE(channel(10)->volume(), 0.0f);
    GameSound::stopAllSe();
    EXPECT_TRUE(channel(coin)->isStopping());
}

TEST_F(GameSoundTest, ReapplyingTheSeVolumeDropsTheFileVolume)
{
    const int32_t cancel = GameSound::playSe(45, true);
    ASSERT_GE(cancel, 1);
    // The playing volume includes the file's own factor, 0.4 * 0.1 = 0.04. Applying the SE volume
    // again writes 0.4 without that factor.
    EXPECT_FLOAT_EQ(channel(cancel)->volume(), 0.4f * 0.1f);
    GameSound::applyVolume(GameSound::kSe);
    EXPECT_FLOAT_EQ(channel(cancel)->volume(), 0.4f);
    GameSound::setVolume(GameSound::kMaster, 0.5f);
    // The new master takes the place of the 0.4 and does not scale it, so the result is 0.5 and
    // not 0.2.
    EXPECT_FLOAT_EQ(channel(cancel)->volume(), 0.5f);
}

TEST_F(GameSoundTest, VoicesKeepTheirSlots)
{
    GameSound::loadVoice(0, u"v0.xwm", true);
    ASSERT_TRUE(channel(10)->isPlaying());
    const RSoundData* first = channel(10)->sound().get();
    EXPECT_FLOAT_EQ(channel(10)->volume(), 0.4f);

    GameStoryFastForward::setActive(true);
    // While the story is fast-forwarded a load does nothing at all: the old voice is neither
    // replaced nor faded, and no other channel is taken.
    GameSound::loadVoice(0, u"v1.xwm", true);
    EXPECT_EQ(channel(10)->sound().get(), first);
    EXPECT_FALSE(channel(10)->isStopping());
    EXPECT_FALSE(channel(11)->isPlaying());
    GameStoryFastForward::setActive(false);

    // Slots 1 to 5 fill channels 11 to 15. With slot 0 still on channel 10, no voice channel is
    // left.
    for (int32_t slot = 1; slot < 6; ++slot)
        GameSound::loadVoice(slot, u"v1.xwm", true);
    for (int i = 10; i < 16; ++i)
        ASSERT_TRUE(channel(i)->isPlaying()) << i;
    // Every voice channel is busy: slot 0's fading voice makes room.
    GameSound::loadVoice(0, u"v1.xwm", true);
    EXPECT_NE(channel(10)->sound().get(), first);
    EXPECT_TRUE(channel(10)->isPlaying());
    EXPECT_FALSE(channel(10)->isStopping());

    for (int32_t bad : {-1, 6})
        GameSound::loadVoice(bad, u"v0.xwm", true);
    // A missing file must not cost the slot its current voice, so channel 11 plays on.
    GameSound::loadVoice(1, u"missing.xwm", true);
    EXPECT_FALSE(channel(11)->isStopping());
    GameSound::releaseAllVoices();
    for (int i = 10; i < 16; ++i)
        EXPECT_TRUE(channel(i)->isStopping()) << i;
}

TEST_F(GameSoundTest, SaveDataResetPutsTheOperatorVolumesOnThePlayingChannels)
{
    GameSound::setVolume(GameSound::kMaster, 1.0f);
    GameSound::setVolume(GameSound::kSe, 0.5f);
    GameSound::setVolume(GameSound::kVoice, 0.5f);
    const int32_t se = GameSound::playSe(5, true);
    ASSERT_GE(se, 1);
    GameSound::loadVoice(0, u"v0.xwm", true);
    ASSERT_TRUE(channel(10)->isPlaying());
    EXPECT_FLOAT_EQ(channel(10)->volume(), 0.5f);

    // No volume is applied by the test itself: the reset alone must move both running channels
    // from 1.0 * 0.5 to 0.4.
    SystemSaveData::reset();
    EXPECT_FLOAT_EQ(channel(se)->volume(), 0.4f);
    EXPECT_FLOAT_EQ(channel(10)->volume(), 0.4f);
}
