/*
 * Plays small in-memory sounds through a sound manager on a loopback device and compares what the
 * mixer delivers with the expected samples. A fixture test builds a sound, starts it on a channel,
 * pulls frames with render() and then calls update() or a service entry, which is where ended or
 * faded channels are released. Two clocks run apart: the sound's position moves only when frames
 * are rendered, while played seconds and fades follow the system's milliseconds. A test therefore
 * renders to reach a sample and sleeps to reach a time. The last two tests build their own
 * manager, one with no device and one with the system's device.
 */
#include "engine/sound/RSoundManager.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RSystem.h"
#include "engine/sound/RAudioBehavior.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundData.h"
#include "platform/audio/AudioDevice.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/MsAdpcmEncoder.h"
#include "tests/support/VorbisEncoder.h"
#include "tools/sound/WaveWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using qx::tools::WaveWriter;

namespace {

// The loopback device and the sounds whose samples are compared share this rate, so at ratio 1 one
// source frame gives one output frame and values can be checked without resampling error.
constexpr uint32_t kRate = 48000;

// The sleep lasts at least this long but may last longer. Tests can rely on the minimum; for an
// upper bound they have to measure the elapsed time.
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Frame i holds step * i, so a rendered value tells which source frame it came from: with step 10,
// 990 is frame 99. The product has to fit in 16 bits, which step 10 does up to frame 3276.
std::vector<int16_t> ramp(uint32_t frames, int16_t step)
{
    std::vector<int16_t> out;
    for (uint32_t i = 0; i < frames; ++i)
        out.push_back(static_cast<int16_t>(step * static_cast<int32_t>(i)));
    return out;
}

// A failed load is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The test then goes on with the sound object it gets.
rs_ptr<RSoundData> soundOf(const std::vector<uint8_t>& file, int hint = 0)
{
    rs_ptr<RSoundData> sound(new RSoundData);
    EXPECT_TRUE(sound->loadFromMemory(blockOf(file), hint));
    return sound;
}

rs_ptr<RSoundData> pcmSound(const std::vector<int16_t>& mono) { return soundOf(WaveWriter::pcm16Wave(1, kRate, mono)); }

// Each test gets a fresh manager, so its channels start out idle and no play count carries over
// from another test.
class RSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = std::make_unique<RSoundManager>();
        auto loopback = qx::audio::AudioDevice::openLoopback(kRate);
        // A fatal failure here keeps the test body from running, so tests can use device and
        // manager without checking them.
        ASSERT_TRUE(loopback);
        // Taken before the move below, which hands the device over to the manager. The pointer
        // does not own the device and is good only while the manager keeps it.
        device = loopback.get();
        manager->initialize(std::move(loopback));
    }

    // The left output in 16-bit units.
    std::vector<double> render(uint32_t frames)
    {
        // The device writes interleaved stereo, two floats for each frame.
        std::vector<float> mix(size_t(frames) * 2);
        device->render(mix.data(), frames);
        std::vector<double> left(frames);
        // Even indices are the left side. Scaling by 32768 turns a 16-bit sample of 990 back into
        // 990.
        for (uint32_t i = 0; i < frames; ++i)
            left[i] = mix[2 * i] * 32768.0;
        return left;
    }

    RSoundChannel* channel(int i) { return manager->channel(i); }

    std::unique_ptr<RSoundManager> manager;
    qx::audio::AudioDevice* device = nullptr;
};

}

TEST_F(RSoundManagerTest, StartsSixteenChannelsAndOffersItsServiceToTheFrameDriver)
{
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_TRUE(manager->isEngineOn());
    EXPECT_EQ(RSoundManager::s_instance, manager.get());
    EXPECT_EQ(RAppSoundService::get(), manager.get());
    // Slots from kChannelCount up to kSlotCount exist as indices but have no channel object, so
    // channel() gives null for them.
    for (int i = 0; i < RSoundManager::kSlotCount; ++i)
        EXPECT_EQ(channel(i) != nullptr, i < RSoundManager::kChannelCount) << i;
    EXPECT_EQ(manager->findFreeChannel(14, 6), 14);
    auto sound = pcmSound(std::vector<int16_t>(4800, 100));
    // The sound has to play twice at once. A limit of two keeps the second start from fading out
    // the first, however slowly the steps run.
    sound->setMaxPlays(2);
    ASSERT_TRUE(manager->playOnChannel(14, sound, false, 1.0f));
    EXPECT_EQ(manager->findFreeChannel(14, 6), 15);
    ASSERT_TRUE(manager->playOnChannel(15, sound, false, 1.0f));
    // With 14 and 15 busy the search gives -1 although it was given six slots: one without a
    // channel does not count as free.
    EXPECT_EQ(manager->findFreeChannel(14, 6), -1);
    // An index without a channel makes the play fail, and the stop that follows has to return
    // without effect.
    EXPECT_FALSE(manager->playOnChannel(20, sound, false, 1.0f));
    manager->stopChannel(20, 0);
}

TEST_F(RSoundManagerTest, VolumeHalfRendersAtHalfAmplitude)
{
    auto sound = pcmSound(qx::tools::sineWave(4800, 1, 1000.0, kRate, 0.8));
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 0.5f));
    const auto left = render(4800);
    double peak = 0.0;
    // The start is left out of the measurement. At 48 frames a period, the remaining 3800 frames
    // still hold about 79 periods, enough to meet the peak.
    for (size_t i = 1000; i < left.size(); ++i)
        peak = std::max(peak, std::abs(left[i]));
    // Amplitude 0.8 at volume 0.5 gives 0.4 of full scale, about 13107.
    EXPECT_NEAR(peak, 0.4 * 32767.0, 2.0);
}

TEST_F(RSoundManagerTest, OneShotEndFreesItsChannelAtTheNextService)
{
    auto sound = pcmSound(ramp(100, 10));
    ASSERT_TRUE(manager->playOnChannel(3, sound, false, 1.0f));
    EXPECT_EQ(sound->plays(), 1);
    EXPECT_EQ(sound->users(), 1);
    // The sound has 100 frames, so the voice runs out halfway through this block. Frame 99 is its
    // last sample, and everything after it is silence.
    const auto left = render(200);
    EXPECT_NEAR(left[99], 990.0, 1e-3);
    EXPECT_NEAR(left[150], 0.0, 1e-6);
    // The end of the voice alone does not free the channel. It counts as playing until a service
    // notices the end, and only then are the implementer, the play and the user given back.
    EXPECT_TRUE(channel(3)->isPlaying());
    RAppSoundService::get()->serviceFrame();
    EXPECT_FALSE(channel(3)->isPlaying());
    EXPECT_EQ(channel(3)->implementer(), nullptr);
    EXPECT_EQ(sound->plays(), 0);
    EXPECT_EQ(sound->users(), 0);
}

TEST_F(RSoundManagerTest, LoopRegionLoopsSampleExactlyWithoutTheService)
{
    const auto file = WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtPcm(1, kRate, 16))
                          .chunk("data", WaveWriter::pcm16Bytes(ramp(100, 10)))
                          .chunk("smpl", WaveWriter::smpl(20, 50, 0))
                          .bytes();
    auto sound = soundOf(file);
    ASSERT_TRUE(manager->playOnChannel(0, sound, true, 1.0f));
    // No service runs during these 500 frames, so the mixer has to do the looping by itself.
    const auto left = render(500);
    for (uint32_t i = 0; i < 500; ++i) {
        // The loop end is exclusive: frames 20 to 49 repeat, 30 in all. Output 50 is frame 20
        // again, output 79 is frame 49 and output 80 is frame 20.
        const uint32_t expected = i < 50 ? i : 20 + (i - 50) % 30;
        ASSERT_NEAR(left[i], expected * 10.0, 1e-3) << i;
    }
    manager->update();
    EXPECT_TRUE(channel(0)->isPlaying());
}

TEST_F(RSoundManagerTest, LoopWithoutRegionRestartsAfterEachEndWithItsClock)
{
    auto sound = pcmSound(ramp(480, 1));
    ASSERT_TRUE(manager->playOnChannel(0, sound, true, 1.0f));
    // Without a loop region the voice plays its 480 frames once and stops. Rendering 600 takes it
    // past the end, and it stays silent until update() starts it again.
    render(600);
    sleepMs(30);
    // The clock runs on after the end: the sound lasts 10 ms, yet about 30 ms are reported until
    // the restart sets the clock back.
    const float beforeEnd = channel(0)->getPlayedSeconds();
    EXPECT_GE(beforeEnd, 0.029f);
    manager->update();
    EXPECT_TRUE(channel(0)->isPlaying());
    EXPECT_LT(channel(0)->getPlayedSeconds(), beforeEnd - 0.02f) << "the clock restarts with the sound";
    const auto again = render(480);
    for (uint32_t i = 0; i < 480; i += 60)
        EXPECT_NEAR(again[i], static_cast<double>(i), 1e-3) << i;
}

TEST_F(RSoundManagerTest, FrequencyRatioTwoHalvesTheDurationAndRatiosAreRecordedClamped)
{
    auto sound = pcmSound(ramp(100, 10));
    ASSERT_TRUE(channel(0)->play(sound, 0, false, 2.0f, 1.0f));
    EXPECT_EQ(channel(0)->frequencyRatio(), 2.0f);
    const auto left = render(60);
    // At ratio 2 output i takes source frame 2 * i, whose value is 20 * i, so the 100 frames are
    // used up after 50.
    for (uint32_t i = 0; i < 50; ++i)
        EXPECT_NEAR(left[i], 20.0 * i, 1e-3) << i;
    EXPECT_NEAR(left[55], 0.0, 1e-6);
    manager->update();
    EXPECT_FALSE(channel(0)->isPlaying());

    // Ratios are held between 1/1024 and 1024, and frequencyRatio() reports the clamped value, not
    // the one asked for.
    ASSERT_TRUE(channel(0)->play(sound, 0, false, 2048.0f, 1.0f));
    EXPECT_EQ(channel(0)->frequencyRatio(), 1024.0f);
    ASSERT_TRUE(channel(1)->play(sound, 0, false, 1.0f / 4096, 1.0f));
    EXPECT_EQ(channel(1)->frequencyRatio(), 1.0f / 1024);
}

TEST_F(RSoundManagerTest, MaxPlaysOneFadesOutTheEarlierChannelUnlessItJustStarted)
{
    auto sound = pcmSound(std::vector<int16_t>(480, 1000));
    const uint32_t before = RSystem::getMilliseconds();
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    ASSERT_TRUE(manager->playOnChannel(1, sound, false, 1.0f));
    // The rule under test depends on both starts falling within 1/60 s, about 16.7 ms. If more
    // than 15 ms went by, the result would say nothing about it.
    if (RSystem::getMilliseconds() - before > 15)
        GTEST_SKIP() << "the machine is too slow to start two plays within 1/60 s";
    EXPECT_FALSE(channel(0)->isStopping()) << "started within the same 1/60 s";
    EXPECT_EQ(sound->plays(), 2);

    sleepMs(20);
    // Both earlier plays are now old enough to be stolen, but one start fades out one channel
    // only, here the higher of the two. Two plays therefore remain at the end: 0 and 2.
    ASSERT_TRUE(manager->playOnChannel(2, sound, false, 1.0f));
    EXPECT_FALSE(channel(0)->isStopping());
    EXPECT_TRUE(channel(1)->isStopping());
    EXPECT_TRUE(channel(2)->isPlaying());
    // Long enough for the steal's fade to end. Channel 0 still plays, although its sound is only
    // 10 ms long, because nothing is rendered and its position does not move.
    sleepMs(20);
    manager->update();
    EXPECT_FALSE(channel(1)->isPlaying());
    EXPECT_TRUE(channel(0)->isPlaying());
    EXPECT_EQ(sound->plays(), 2);
}

TEST_F(RSoundManagerTest, StealingPicksTheHighestChannelThatHasPlayedAFrame)
{
    auto sound = pcmSound(std::vector<int16_t>(kRate, 1000));
    sound->setMaxPlays(3);
    // Started out of order on purpose: 2 is the earliest and 5 the latest, so picking 7 shows that
    // the index decides and not the starting time.
    for (int i : {2, 7, 5})
        ASSERT_TRUE(manager->playOnChannel(i, sound, false, 1.0f));
    // Takes all three plays past the 1/60 s during which a new play is spared.
    sleepMs(20);
    EXPECT_EQ(manager->findStealCandidate(sound.get()), 7);
    ASSERT_TRUE(manager->playOnChannel(9, sound, false, 1.0f));
    EXPECT_TRUE(channel(7)->isStopping());
    EXPECT_FALSE(channel(5)->isStopping());
    EXPECT_FALSE(channel(2)->isStopping());
    EXPECT_FALSE(channel(9)->isStopping());
}

TEST_F(RSoundManagerTest, FadeOutFollowsItsLinearEnvelopeAndStopsAfterItsDelay)
{
    auto sound = pcmSound(std::vector<int16_t>(2 * kRate, 16000));
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    render(256);
    const uint32_t start = RSystem::getMilliseconds();
    channel(0)->fadeOutAndStop(200);
    EXPECT_TRUE(channel(0)->isFading());
    int checked = 0;
    for (;;) {
        sleepMs(10);
        // Read before update(), so the manager may see a slightly later time. That is why a stop
        // at a measured 199 ms is still accepted.
        const uint32_t elapsed = RSystem::getMilliseconds() - start;
        manager->update();
        if (!channel(0)->isPlaying()) {
            EXPECT_GE(elapsed, 199u) << "stopped before its delay";
            break;
        }
        ASSERT_LT(elapsed, 205u) << "still playing after its delay";
        // The mixer reaches the new gain by the end of the rendered block.
        const double level = render(128).back();
        // After 50 ms a quarter of the fade is done and 12000 is expected. The level falls by 80
        // per millisecond, so the tolerance of 640 allows for 8 ms.
        EXPECT_NEAR(level, 16000.0 * (1.0 - std::min(elapsed, 200u) / 200.0), 16000.0 * 0.04) << elapsed << " ms";
        ++checked;
    }
    // Makes sure that the envelope was really sampled, since the loop would also end if the
    // channel stopped at once.
    EXPECT_GE(checked, 5);
    EXPECT_EQ(RAudioBehavior::count(), 0u);
    EXPECT_NEAR(render(128).back(), 0.0, 1e-6);
}

TEST_F(RSoundManagerTest, FadeTimesAndRepeatedStops)
{
    auto sound = pcmSound(std::vector<int16_t>(kRate, 1000));
    // Three plays of one sound follow. Without a higher limit a steal could add its own fade and
    // upset the behavior counts.
    sound->setMaxPlays(4);
    ASSERT_TRUE(channel(0)->play(sound, 500, false, 1.0f, 0.0f));
    EXPECT_FALSE(channel(0)->isFading()) << "nothing to fade in to";
    EXPECT_EQ(RAudioBehavior::count(), 0u);

    ASSERT_TRUE(channel(1)->play(sound, 500, false, 1.0f, 0.8f));
    EXPECT_TRUE(channel(1)->isFading());
    // During a fade-in the live volume climbs from 0, while volume() already gives the target.
    EXPECT_EQ(channel(1)->liveVolume(), 0.0f);
    EXPECT_EQ(channel(1)->volume(), 0.8f);
    EXPECT_EQ(RAudioBehavior::count(), 1u);

    ASSERT_TRUE(manager->playOnChannel(2, sound, false, 1.0f));
    // A stop registers two behaviors, which takes the count from 1 to 3.
    channel(2)->fadeOutAndStop(0);
    EXPECT_TRUE(channel(2)->isStopping());
    EXPECT_EQ(RAudioBehavior::count(), 3u);
    // A second stop on a stopping channel adds nothing and does not lengthen the fade: the channel
    // still ends after 16 ms and not after 1000.
    channel(2)->fadeOutAndStop(1000);
    EXPECT_EQ(RAudioBehavior::count(), 3u);
    manager->update();
    EXPECT_TRUE(channel(2)->isPlaying());
    sleepMs(20);
    manager->update();
    EXPECT_FALSE(channel(2)->isPlaying()) << "a 0-ms fade lasts 16 ms";
    // What remains is the fade-in of channel 1, which runs for 500 ms.
    EXPECT_EQ(RAudioBehavior::count(), 1u);
}

TEST_F(RSoundManagerTest, FadeInOfANewPlayOutlivesTheFadeOfTheStoppedOne)
{
    auto sound = pcmSound(std::vector<int16_t>(2 * kRate, 16000));
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    channel(0)->fadeOutAndStop(1000);
    // The same channel is reused while its fade-out is still running. The old fade must neither
    // stop the new play nor set its gain.
    ASSERT_TRUE(channel(0)->play(sound, 1000, false, 1.0f, 1.0f));
    sleepMs(20);
    manager->update();
    EXPECT_TRUE(channel(0)->isFading());
    // About 20 ms into a 1000 ms fade-in the level is near 320. Under the old fade-out it would be
    // near 15700, far above the limit of 3200.
    EXPECT_LT(render(128).back(), 16000.0 * 0.2) << "still at the start of its fade-in";
}

TEST_F(RSoundManagerTest, PlayingTheChannelsOwnSoundAgainRestartsIt)
{
    auto sound = pcmSound(ramp(100, 10));
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    render(50);
    // The argument comes from the very play that this call replaces, so the sound has to outlive
    // the release of that play, and it must not be counted twice.
    ASSERT_TRUE(channel(0)->play(channel(0)->sound(), 0, false, 1.0f, 1.0f));
    EXPECT_EQ(channel(0)->sound(), sound);
    EXPECT_EQ(sound->plays(), 1);
    // Frame 5 after a restart is 50; going on from where the sound was would give 550.
    EXPECT_NEAR(render(10)[5], 50.0, 1e-3);
}

TEST_F(RSoundManagerTest, PauseHoldsThePlayedSecondsAndTheSound)
{
    auto sound = pcmSound(std::vector<int16_t>(kRate, 5000));
    const uint32_t started = RSystem::getMilliseconds();
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    render(256);
    sleepMs(50);
    // The readings on both sides of setPaused() bracket the moment of the pause, so the check
    // holds on a slow machine too. One millisecond of slack covers rounding.
    const uint32_t pausedBefore = RSystem::getMilliseconds();
    channel(0)->setPaused(true);
    const uint32_t pausedAfter = RSystem::getMilliseconds();
    const float atPause = channel(0)->getPlayedSeconds();
    EXPECT_GE(atPause, (pausedBefore - started - 1) / 1000.0f);
    EXPECT_LE(atPause, (pausedAfter - started + 1) / 1000.0f);
    EXPECT_NEAR(render(256).back(), 0.0, 1e-6);
    sleepMs(100);
    EXPECT_EQ(channel(0)->getPlayedSeconds(), atPause);
    // A paused voice is silent but has not ended, and the service must not release its channel.
    manager->update();
    EXPECT_TRUE(channel(0)->isPlaying());
    const uint32_t resumed = RSystem::getMilliseconds();
    channel(0)->setPaused(false);
    EXPECT_NEAR(render(256).back(), 5000.0, 1e-3);
    sleepMs(50);
    const float played = channel(0)->getPlayedSeconds();
    const uint32_t now = RSystem::getMilliseconds();
    EXPECT_GE(played, atPause + 0.049f);
    // If the pause were counted, the result would be more than 100 ms too high, well beyond the 1
    // ms of slack.
    EXPECT_LE(played, atPause + (now - resumed + 1) / 1000.0f) << "the pause is not counted";
}

TEST_F(RSoundManagerTest, MsAdpcmPlaysAsItsReferenceDecode)
{
    // The mixer takes whole blocks with loops on the block grid; the engine
    // decodes the rest itself.
    struct Case {
        uint16_t channels;
        uint32_t loopStart;  // 0: no loop
        uint32_t trimBytes;  // cut from the end: a short last block
    };
    // Each sound is four blocks of 500 frames. Loops from 500 and 1000 start on a block boundary
    // and 700 does not; the last two cases cut into the fourth block.
    for (Case c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{1, 500, 0}, Case{1, 700, 0}, Case{2, 1000, 0},
                   Case{1, 0, 100}, Case{2, 0, 101}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, loop from " << c.loopStart << ", "
                                        << c.trimBytes << " bytes cut");
        const auto encoded = qx::test::encodeMsAdpcm(qx::tools::sineWave(2000, c.channels, 440.0, kRate, 0.8), c.channels, 500);
        std::vector<uint8_t> data = encoded.data;
        data.resize(data.size() - c.trimBytes);
        // What the cut data holds: whole blocks, then the header frames and
        // the whole nibble frames of the short block.
        const uint32_t rest = static_cast<uint32_t>(data.size() % encoded.blockAlign);
        // A mono block has 256 bytes. With 100 cut, 156 remain: 2 header frames and (156 - 7) * 2
        // = 298 nibble frames, so 1800 frames in all. A rest shorter than the header adds none.
        const uint32_t frames = static_cast<uint32_t>(data.size() / encoded.blockAlign) * 500
            + (rest >= 7u * c.channels ? 2 + (rest - 7u * c.channels) * 2 / c.channels : 0);
        WaveWriter w;
        w.chunk("fmt ", WaveWriter::fmtMsAdpcm(c.channels, kRate, encoded.blockAlign, encoded.samplesPerBlock))
            .chunk("fact", WaveWriter::fact(frames))
            .chunk("data", data);
        if (c.loopStart)
            w.chunk("smpl", WaveWriter::smpl(c.loopStart, frames, 0));
        auto sound = soundOf(w.bytes(), SOUND_CODEC_HINT_ADPCM_FILE);
        ASSERT_EQ(sound->desc().codec, SOUND_CODEC_MS_ADPCM);
        ASSERT_EQ(sound->desc().loop != 0, c.loopStart != 0);
        ASSERT_TRUE(manager->playOnChannel(0, sound, c.loopStart != 0, 1.0f));
        const auto left = render(frames + 300);
        for (uint32_t i = 0; i < frames + 300; ++i) {
            uint32_t frame = i;
            // One step back is enough, because the 300 extra frames are fewer than the shortest
            // loop, which has 1000.
            if (c.loopStart && i >= frames)
                frame = c.loopStart + (i - frames);
            // The reference is interleaved, so the first sample of each frame is the left one.
            // Past the end of a sound without a loop, silence is expected.
            const double expected = frame < frames ? encoded.decoded[frame * c.channels] : 0.0;
            ASSERT_NEAR(left[i], expected, 1e-3) << i;
        }
        // A looping sound does not end by itself, so the channel is cleared for the next case.
        channel(0)->stopNow();
    }
}

TEST_F(RSoundManagerTest, MsAdpcmPredictorOutsideTheTableIsRefusedOnBothPaths)
{
    // Whole blocks go to the mixer's decoder, a short last block to ours;
    // either way the file is refused at load, and a description that holds
    // such a block anyway gets no voice.
    struct Case {
        uint16_t channels;
        uint8_t predictor;
        uint32_t trimBytes;  // 0: the mixer's path, else ours
        uint32_t block;      // the block that carries it (the last: the short one)
        uint32_t channel;
    };
    // The standard table has seven entries, 0 to 6, so 7 is the first index outside it and 200
    // lies far beyond.
    const Case cases[] = {
        {1, 7, 0, 1, 0},   {1, 200, 0, 3, 0},  {2, 7, 0, 2, 1},   {2, 200, 0, 0, 0},
        {1, 7, 100, 1, 0}, {1, 200, 100, 3, 0}, {2, 7, 101, 3, 1}, {2, 200, 101, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, predictor " << int(c.predictor) << " in block "
                                        << c.block << ", " << c.trimBytes << " bytes cut");
        const auto encoded = qx::test::encodeMsAdpcm(qx::tools::sineWave(2000, c.channels, 440.0, kRate, 0.8), c.channels, 500);
        std::vector<uint8_t> data = encoded.data;
        data.resize(data.size() - c.trimBytes);
        // A block begins with one predictor byte for each channel. For stereo, block 2 and channel
        // 1, that is 2 * 512 + 1 = 1025.
        const size_t at = size_t(c.block) * encoded.blockAlign + c.channel;
        ASSERT_LT(at, data.size());
        auto wave = [&](const std::vector<uint8_t>& payload) {
            return WaveWriter()
                .chunk("fmt ", WaveWriter::fmtMsAdpcm(c.channels, kRate, encoded.blockAlign, encoded.samplesPerBlock))
                .chunk("data", payload)
                .bytes();
        };
        std::vector<uint8_t> bad = data;
        bad[at] = c.predictor;
        rs_ptr<RSoundData> refused(new RSoundData);
        EXPECT_FALSE(refused->loadFromMemory(blockOf(wave(bad)), SOUND_CODEC_HINT_ADPCM_FILE));
        EXPECT_FALSE(refused->hasData());

        auto sound = soundOf(wave(data), SOUND_CODEC_HINT_ADPCM_FILE);
        ASSERT_TRUE(sound->hasData());
        // The file was valid when it was loaded. Changing the byte afterwards gets past the check
        // at load, so the refusal has to come from the start of the play.
        sound->desc().data->data()[at] = c.predictor;
        EXPECT_FALSE(manager->playOnChannel(0, sound, false, 1.0f));
        EXPECT_FALSE(channel(0)->isPlaying());
    }
}

TEST_F(RSoundManagerTest, DecodedVorbisPlays)
{
    const auto pcm = qx::tools::sineWave(3000, 1, 440.0, kRate, 0.5);
    auto sound = soundOf(qx::test::encodeOggVorbis(pcm, 1, kRate), SOUND_CODEC_HINT_OGG_VORBIS);
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    const auto left = render(3000);
    // Vorbis is lossy, so the output is compared with the samples the sound itself decoded and not
    // with the sine that went in.
    const auto decoded = samplesOf(*sound->desc().data);
    for (uint32_t i = 0; i < 3000; ++i)
        ASSERT_NEAR(left[i], decoded[i], 1e-3) << i;
}

TEST_F(RSoundManagerTest, UnplayableSoundsLeaveTheChannelFree)
{
    const auto xwma = WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(2, 44100, 16, 0x161)).chunk("dpds", std::vector<uint8_t>(8, 0)).chunk("data", std::vector<uint8_t>(32, 0)).bytes("XWMA");
    const auto ima = WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 4, 0x11)).chunk("data", std::vector<uint8_t>(64, 0)).bytes();
    const auto multichannel = WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(6, 48000, 16)).chunk("data", std::vector<uint8_t>(120, 0)).bytes();
    const std::vector<uint8_t> cwav = {'C', 'W', 'A', 'V'};
    // These files all load, since soundOf() expects that; it is the play that fails. A failed
    // start must leave neither a play nor a user counted.
    for (const auto& file : {xwma, ima, multichannel, cwav}) {
        auto sound = soundOf(file);
        EXPECT_FALSE(manager->playOnChannel(0, sound, false, 1.0f));
        EXPECT_FALSE(channel(0)->isPlaying());
        EXPECT_EQ(sound->plays(), 0);
        EXPECT_EQ(sound->users(), 0);
    }
    rs_ptr<RSoundData> empty(new RSoundData);
    EXPECT_FALSE(manager->playOnChannel(0, empty, false, 1.0f));
}

TEST_F(RSoundManagerTest, StopAllEndsEveryPlayOfTheSound)
{
    auto sound = pcmSound(std::vector<int16_t>(kRate, 1000));
    auto other = pcmSound(std::vector<int16_t>(kRate, 1000));
    sound->setMaxPlays(4);
    ASSERT_TRUE(manager->playOnChannel(1, sound, false, 1.0f));
    ASSERT_TRUE(manager->playOnChannel(4, sound, false, 1.0f));
    ASSERT_TRUE(manager->playOnChannel(6, other, false, 1.0f));
    // With false the plays fade out and keep their channels for now. The second call, with true,
    // ends them at once, even in the middle of that fade and without an update().
    sound->stopAll(100, false);
    EXPECT_TRUE(channel(1)->isStopping());
    EXPECT_TRUE(channel(4)->isStopping());
    EXPECT_FALSE(channel(6)->isStopping());
    sound->stopAll(0, true);
    EXPECT_FALSE(channel(1)->isPlaying());
    EXPECT_FALSE(channel(4)->isPlaying());
    EXPECT_TRUE(channel(6)->isPlaying());
    EXPECT_EQ(sound->plays(), 0);
}

TEST_F(RSoundManagerTest, TheWorkerPassServicesOnlyOnTheMainThread)
{
    RSystem::initialize();
    auto sound = pcmSound(ramp(100, 10));
    ASSERT_TRUE(manager->playOnChannel(0, sound, false, 1.0f));
    // Takes the sound past its end, so that any service which really runs would free the channel.
    render(200);
    std::thread worker([] { RAppSoundService::get()->serviceWorkerPass(); });
    // Joining first means that the worker's pass is over before the channel is looked at, so a
    // channel still playing shows that the pass did nothing.
    worker.join();
    EXPECT_TRUE(channel(0)->isPlaying());
    manager->workerPass();
    EXPECT_FALSE(channel(0)->isPlaying());
}

TEST(RSoundManagerSilentTest, WithoutADeviceEveryPlayFailsAndNothingElseBreaks)
{
    RSoundManager manager;
    // A null device still leaves the manager initialized and its channels present; only the engine
    // is off.
    manager.initialize(nullptr);
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_FALSE(manager.isEngineOn());
    auto sound = pcmSound(std::vector<int16_t>(100, 1000));
    EXPECT_FALSE(manager.playOnChannel(0, sound, false, 1.0f));
    EXPECT_FALSE(manager.channel(0)->play(sound, 100, true, 2.0f, 1.0f));
    EXPECT_FALSE(manager.channel(0)->isPlaying());
    EXPECT_EQ(sound->plays(), 0);
    EXPECT_EQ(sound->users(), 0);
    // The failed plays did not take up the channel.
    EXPECT_EQ(manager.findFreeChannel(0, 16), 0);
    manager.stopChannel(0, 100);
    sound->stopAll(0, true);
    manager.update();
    manager.releaseVoices();
    manager.shutdown();
    // A second shutdown must be harmless.
    manager.shutdown();
    EXPECT_FALSE(manager.isInitialized());
}

TEST(RSoundManagerSilentTest, TheSystemDeviceOpensOnTheNullDriver)
{
    RSoundManager manager;
    manager.initialize();
    EXPECT_TRUE(manager.isEngineOn()) << "run with ALSOFT_DRIVERS=null";
    auto sound = pcmSound(std::vector<int16_t>(100, 1000));
    // The test ends with the channel still playing and no shutdown(). The local sound pointer goes
    // first, then the manager.
    EXPECT_TRUE(manager.playOnChannel(0, sound, false, 1.0f));
}
