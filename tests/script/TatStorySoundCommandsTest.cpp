/*
 * Plays sounds through the script's sound commands on a real RSoundManager over a loopback device,
 * and reads the outcome from the channels' state and volume or from rendered samples. SetUp writes
 * the sound files first, then brings up the manager, GameSound and the slot table; TearDown undoes
 * this in reverse. A script loads a sound into a slot with SoundLoad and starts it with SoundRun.
 * In these tests the BGM sounds on channel 0, an effect on channel 1 and voices on channels 10 to
 * 15.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameSound.h"
#include "platform/audio/AudioDevice.h"
#include "script/TatStorySoundCommands.h"
#include "tests/script/TatManagerTestRoot.h"
#include "tools/sound/WaveWriter.h"

using qx::tools::WaveWriter;

namespace {

constexpr uint32_t kRate = 48000;

// A mono 16-bit sine of 1000 Hz. At 48000 frames a second, wave(kRate) lasts one second and
// wave(100) about 2 ms.
std::vector<uint8_t> wave(uint32_t frames)
{
    return WaveWriter::pcm16Wave(1, kRate, qx::tools::sineWave(frames, 1, 1000.0, kRate, 0.8));
}

}

// The script manager over the real sound front-end on a loopback device,
// whose channels show what the commands did.
class TatStorySoundCommandsTest : public TatManagerTestRoot {
protected:
    void SetUp() override
    {
        TatManagerTestRoot::SetUp();
        RMemfsWriter package;
        package.add(u"/se_sys_enter.xwm", wave(kRate));
        package.add(u"/se_get_ruck.xwm", wave(kRate));
        package.add(u"/se_motion_end.xwm", wave(100));
        // An xWMA voice whose packets are anything but silence.
        package.add(u"/v001.xwm", WaveWriter()
                                      .chunk("fmt ", WaveWriter::fmtPcm(1, kRate, 16, 0x161))
                                      .chunk("dpds", std::vector<uint8_t>(8, 0))
                                      .chunk("data", std::vector<uint8_t>(4096, 0x55))
                                      .bytes("XWMA"));
        // A wave under a voice's name: it plays, so the call shows.
        package.add(u"/v003.xwm", wave(kRate));
        putPackage("/spec_win/se/se.memfs", package);
        // The BGM is a loose .wav file outside the package.
        const std::vector<uint8_t> music = wave(kRate);
        put("/spec_win/bgm/TOV3_LOGO.wav", std::string(music.begin(), music.end()));
        m_sound = std::make_unique<RSoundManager>();
        auto loopback = qx::audio::AudioDevice::openLoopback(kRate);
        ASSERT_TRUE(loopback);
        // Ownership moves into the manager on the next line, so the raw pointer is taken before
        // that and is valid only as long as m_sound lives.
        m_device = loopback.get();
        m_sound->initialize(std::move(loopback));
        GameSound::initialize();
        // The slot table is not part of the fixture, so it is emptied here and again in TearDown
        // to keep slots from reaching the next test.
        tatsound::resetSlots();
    }

    void TearDown() override
    {
        tatsound::resetSlots();
        // GameSound is shut down while the manager still exists.
        GameSound::terminate();
        m_sound.reset();
        TatManagerTestRoot::TearDown();
    }

    RSoundChannel* channel(int i) const { return m_sound->channel(i); }

    // Plays past the end of the short sounds and frees their channels.
    void finishShortSounds()
    {
        // 400 floats are 200 stereo frames, twice the 100 frames of se_motion_end; the one-second
        // waves play on.
        std::vector<float> mix(400);
        m_device->render(mix.data(), 200);
        m_sound->serviceFrame();
    }

    std::unique_ptr<RSoundManager> m_sound;
    qx::audio::AudioDevice* m_device = nullptr;
};

TEST_F(TatStorySoundCommandsTest, BgmSlotPlaysStopsAndScalesItsVolume)
{
    // A name of no BGM plays nothing.
    ASSERT_TRUE(run("none", "<SoundLoad 0,BGM_NOTHING>\n<SoundRun 0,Play>\n"));
    EXPECT_FALSE(GameSound::isBgmPlaying());
    ASSERT_TRUE(run("bgm", "<SoundLoad 0,BGM_TOV3_LOGO>\n<SoundRun 0,Play>\n"));
    ASSERT_TRUE(GameSound::isBgmPlaying());
    // Later volumes are compared with this one, so the test does not depend on the BGM's own base
    // volume.
    const float full = channel(0)->volume();

    // The scale runs from 0 for full to -15000 for silence, so -7500 leaves 1 - 7500 / 15000 =
    // 0.5.
    ASSERT_TRUE(run("volume", "<SoundVolume 0,-7500>\n"));
    EXPECT_FLOAT_EQ(channel(0)->volume(), full * 0.5f);
    EXPECT_FALSE(channel(0)->isFading()) << "no time: at once";
    ASSERT_TRUE(run("volume", "<SoundVolume 0,0>\n"));
    EXPECT_FLOAT_EQ(channel(0)->volume(), full);

    // The argument is the level to go to in percent, not the amount to take off: 40 gives 0.4.
    ASSERT_TRUE(run("down", "<BgmVolumeDown 40>\n"));
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kBgmLevel), 0.4f);
    EXPECT_FLOAT_EQ(channel(0)->volume(), full * 0.4f);
    // Above 100 percent the level is held at 1.0; it neither becomes 2.5 nor stays at the 0.4 of
    // the run before.
    ASSERT_TRUE(run("down", "<BgmVolumeDown 250>\n"));
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kBgmLevel), 1.0f);
    ASSERT_TRUE(run("down", "<BgmVolumeDown 10>\n<BgmVolumeReset>\n"));
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kBgmLevel), 1.0f);
    EXPECT_FLOAT_EQ(channel(0)->volume(), full);

    ASSERT_TRUE(run("stop", "<SoundRun 0,Stop>\n"));
    EXPECT_TRUE(channel(0)->isStopping()) << "faded out, not cut";
}

TEST_F(TatStorySoundCommandsTest, AChannelHandedOnBelongsToTheLaterSlotOnly)
{
    // The sound has only 100 frames, so it ends in finishShortSounds() and its channel can be
    // given to another slot.
    ASSERT_TRUE(run("first", "<SoundLoad 3,SEID_MotionEnd>\n<SoundRun 3,Play>\n"));
    ASSERT_TRUE(channel(1)->isPlaying());
    finishShortSounds();
    ASSERT_FALSE(channel(1)->isPlaying());
    ASSERT_TRUE(run("second", "<SoundLoad 4,SEID_GetRuck>\n<SoundLoop 4,ON>\n<SoundRun 4,Play>\n"));
    ASSERT_TRUE(channel(1)->isPlaying()) << "the front-end gave channel 1 again";
    // Slot 3 no longer holds channel 1: it stops its own number's channel.
    ASSERT_TRUE(run("stop", "<SoundRun 3,Stop>\n"));
    EXPECT_TRUE(channel(1)->isPlaying());
    EXPECT_FALSE(channel(1)->isStopping());
    // Slot 4 does own channel 1: the lowest volume with time 0 silences it at once.
    ASSERT_TRUE(run("volume", "<SoundVolume 4,-15000,0>\n"));
    EXPECT_FLOAT_EQ(channel(1)->volume(), 0.0f);
    ASSERT_TRUE(run("stop", "<SoundRun 4,Stop>\n"));
    // A stop may fade the channel or end it directly, so both states pass.
    EXPECT_TRUE(channel(1)->isStopping() || !channel(1)->isPlaying());
}

TEST_F(TatStorySoundCommandsTest, SlotsOutsideTheTableTouchNothing)
{
    // A BGM and an effect are left playing so that a command which strays onto their channels
    // would be noticed.
    ASSERT_TRUE(run("bgm", "<SoundLoad 0,BGM_TOV3_LOGO>\n<SoundRun 0,Play>\n<SoundLoad 1,SEID_Enter>\n"
                           "<SoundRun 1,Play>\n"));
    ASSERT_TRUE(channel(1)->isPlaying());
    ASSERT_TRUE(run("outside", "<SoundLoad 40,BGM_TOV3_LOGO>\n<SoundLoop 40,OFF>\n<SoundRun 40,Stop>\n"
                               "<SoundRun -1,Stop>\n<SoundRun 11,Play>\n<SoundVolume 40,-15000>\n"));
    EXPECT_TRUE(GameSound::isBgmPlaying());
    EXPECT_FALSE(channel(0)->isStopping());
    EXPECT_TRUE(channel(1)->isPlaying());
    EXPECT_FALSE(channel(1)->isStopping());
    // The voice channels must stay quiet as well.
    for (int i = 10; i < 16; ++i)
        EXPECT_FALSE(channel(i)->isPlaying()) << i;
    EXPECT_EQ(vm().runState, TatVM::kIdle);
}

TEST_F(TatStorySoundCommandsTest, AMovieStopsTheBgmAndHoldsTheScript)
{
    ASSERT_TRUE(run("bgm", "<SoundLoad 0,BGM_TOV3_LOGO>\n<SoundRun 0,Play>\n"));
    // No such movie exists, yet the script is suspended at the command: the Inc behind it has not
    // run and the BGM is on its way out.
    ASSERT_TRUE(run("movie", "<ImageMovieLoad NO_SUCH_MOVIE>\n<Inc CAMP_01_STATUS>\n"));
    EXPECT_EQ(vm().runState, TatVM::kSuspended);
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 0);
    EXPECT_TRUE(channel(0)->isStopping());
}

// Voices ask for "<base name>.xwm", whose xWMA the sound system refuses, so
// a voice plays silence; slots past 5..10 and missing files touch nothing.
TEST_F(TatStorySoundCommandsTest, VoiceSlotsAskForTheirXwmAndPlaySilence)
{
    // Counts the playing channels among 10 to 15; each bool adds 0 or 1.
    const auto voiceChannels = [this] {
        int playing = 0;
        for (int i = 10; i < 16; ++i)
            playing += channel(i)->isPlaying();
        return playing;
    };
    // v003 is a wave that can play, so silence in slot 11 comes from the slot number alone. v002
    // is not in the package, so slot 6 finds no file.
    ASSERT_TRUE(run("past", "<SoundLoad 11,voice/ch01/v003>\n<SoundRun 11,Play>\n"
                            "<SoundLoad 6,voice/ch01/v002>\n<SoundRun 6,Play>\n"));
    EXPECT_EQ(voiceChannels(), 0) << "past the voices, or no such file";
    ASSERT_TRUE(run("voice", "<SoundLoad 5,voice/ch01/v001>\n<SoundRun 5,Play>\n"));
    EXPECT_EQ(voiceChannels(), 0) << "the xWMA voice is refused";
    // The buffer starts at 1.0, so zeros afterwards must have been written by render().
    std::vector<float> mix(400, 1.0f);
    m_device->render(mix.data(), 200);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float sample) { return sample == 0.0f; })) << "silence";

    // Slots 5 to 10 are voices 0 to 5. Only the last part of the name is used: voice/ch02/v003
    // finds /v003.xwm in the package.
    ASSERT_TRUE(run("wave", "<SoundLoad 10,voice/ch02/v003>\n<SoundRun 10,Play>\n"));
    EXPECT_TRUE(channel(10)->isPlaying()) << "slot 10 asked for v003.xwm as voice 5";
    ASSERT_TRUE(run("stop", "<SoundRun 10,Stop>\n"));
    EXPECT_TRUE(channel(10)->isStopping() || !channel(10)->isPlaying());
}
