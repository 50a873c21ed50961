#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"

#include "engine/core/RByteWriter.h"
#include "tests/support/MsAdpcmEncoder.h"
#include "tools/sound/WaveWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qx::audio;

namespace {

constexpr uint32_t kRate = 48000;

struct EndCounter : AudioVoiceCallback {
    int ends = 0;
    void onBufferEnd() override { ++ends; }
};

AudioFormat pcmFormat(uint16_t channels, uint16_t bits)
{
    AudioFormat f;
    f.channels = channels;
    f.sampleRate = kRate;
    f.bitsPerSample = bits;
    return f;
}

std::vector<uint8_t> bytesOf(const std::vector<int16_t>& samples) { return qx::tools::WaveWriter::pcm16Bytes(samples); }

class AudioVoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = AudioDevice::openLoopback(kRate);
        ASSERT_TRUE(device);
    }
    // Left channel of the next frames, in 16-bit units.
    std::vector<double> renderLeft(uint32_t frames, std::vector<double>* right = nullptr)
    {
        std::vector<float> mix(size_t(frames) * 2);
        device->render(mix.data(), frames);
        std::vector<double> left(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            left[i] = mix[2 * i] * 32768.0;
            if (right)
                right->push_back(mix[2 * i + 1] * 32768.0);
        }
        return left;
    }
    std::unique_ptr<AudioDevice> device;
    EndCounter counter;
};

std::vector<int16_t> ramp(uint32_t frames, uint16_t channels, int16_t step)
{
    std::vector<int16_t> out;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>((c ? -1 : 1) * step * static_cast<int32_t>(i)));
    return out;
}

}

TEST(AudioDeviceTest, NamedDeviceThatDoesNotExistGivesNone)
{
    EXPECT_EQ(AudioDevice::openDefault("no such output device"), nullptr);
}

TEST(AudioDeviceTest, DefaultDeviceOpensOnTheNullDriver)
{
    auto device = AudioDevice::openDefault();
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isLoopback());
    EXPECT_GT(device->sampleRate(), 0u);
}

TEST_F(AudioVoiceTest, StereoPcmReachesTheOutputUnchangedAndMonoPlaysOnBothSides)
{
    struct Case {
        uint16_t channels;
        uint16_t bits;
    };
    for (Case c : {Case{2, 16}, Case{1, 16}, Case{1, 8}, Case{2, 8}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        auto voice = AudioVoice::create(*device, pcmFormat(c.channels, c.bits), &counter);
        ASSERT_TRUE(voice);
        std::vector<uint8_t> data;
        std::vector<double> expectLeft, expectRight;
        for (int i = 0; i < 100; ++i) {
            for (uint16_t ch = 0; ch < c.channels; ++ch) {
                if (c.bits == 16) {
                    const auto v = static_cast<int16_t>((ch ? -100 : 100) * i);
                    data.push_back(static_cast<uint8_t>(v & 0xFF));
                    data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
                    (ch ? expectRight : expectLeft).push_back(v);
                } else {
                    const auto v = static_cast<uint8_t>(128 + (ch ? -1 : 1) * i);
                    data.push_back(v);
                    (ch ? expectRight : expectLeft).push_back((v - 128) * 256.0);
                }
            }
        }
        if (c.channels == 1)
            expectRight = expectLeft;
        ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
        voice->start();
        std::vector<double> right;
        const auto left = renderLeft(100, &right);
        for (int i = 0; i < 100; ++i) {
            EXPECT_NEAR(left[i], expectLeft[i], 1e-3) << i;
            EXPECT_NEAR(right[i], expectRight[i], 1e-3) << i;
        }
    }
}

TEST_F(AudioVoiceTest, VolumeScalesAfterTheMixersRamp)
{
    auto voice = AudioVoice::create(*device, pcmFormat(2, 16), &counter);
    const auto data = bytesOf(std::vector<int16_t>(2 * 9600, 16000));
    voice->setVolume(0.5f);
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    voice->start();
    const auto left = renderLeft(4800);
    EXPECT_NEAR(left[4000], 8000.0, 0.5);
    voice->setVolume(2.0f);
    EXPECT_NEAR(renderLeft(4800)[4000], 32000.0, 1.0) << "volumes above 1 amplify";
}

TEST_F(AudioVoiceTest, MsAdpcmPlaysAsItsReferenceDecode)
{
    for (uint16_t channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const auto source = qx::tools::sineWave(3000, channels, 440.0, kRate, 0.8);
        const auto encoded = qx::test::encodeMsAdpcm(source, channels, 500);
        AudioFormat f;
        f.encoding = AudioFormat::Encoding::MsAdpcm;
        f.channels = channels;
        f.sampleRate = kRate;
        f.bitsPerSample = 4;
        f.blockAlign = encoded.blockAlign;
        f.samplesPerBlock = encoded.samplesPerBlock;
        ASSERT_TRUE(device->supportsMsAdpcm());
        auto voice = AudioVoice::create(*device, f, &counter);
        ASSERT_TRUE(voice);
        ASSERT_TRUE(voice->submitBuffer({encoded.data.data(), static_cast<uint32_t>(encoded.data.size())}));
        voice->start();
        const uint32_t frames = static_cast<uint32_t>(encoded.decoded.size() / channels);
        const auto left = renderLeft(frames);
        for (uint32_t i = 0; i < frames; ++i)
            ASSERT_NEAR(left[i], encoded.decoded[i * channels], 1e-3) << i;
    }
}

TEST_F(AudioVoiceTest, LoopRegionRepeatsSampleExactlyAndNeverEnds)
{
    auto voice = AudioVoice::create(*device, pcmFormat(1, 16), &counter);
    const auto data = bytesOf(ramp(100, 1, 10));
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size()), 20, 30, AudioBuffer::kLoopInfinite}));
    voice->start();
    const auto left = renderLeft(200);
    for (uint32_t i = 0; i < 200; ++i) {
        const uint32_t expected = i < 50 ? i : 20 + (i - 50) % 30;
        ASSERT_NEAR(left[i], expected * 10.0, 1e-3) << i;
    }
    voice->service();
    EXPECT_EQ(counter.ends, 0);
    EXPECT_EQ(voice->queuedBuffers(), 1u);
}

TEST_F(AudioVoiceTest, OneShotEndIsReportedOnceByTheServiceAndTheSameBytesPlayAgain)
{
    auto voice = AudioVoice::create(*device, pcmFormat(1, 16), &counter);
    const auto data = bytesOf(ramp(100, 1, 10));
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    EXPECT_FALSE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    voice->start();
    renderLeft(50);
    voice->service();
    EXPECT_EQ(counter.ends, 0);
    renderLeft(100);
    voice->service();
    voice->service();
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(voice->queuedBuffers(), 0u);
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    const auto again = renderLeft(10);
    EXPECT_NEAR(again[9], 90.0, 1e-3);
}

TEST_F(AudioVoiceTest, StopHoldsThePositionAndFlushReportsTheEnd)
{
    auto voice = AudioVoice::create(*device, pcmFormat(1, 16), &counter);
    const auto data = bytesOf(ramp(100, 1, 10));
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    voice->start();
    renderLeft(30);
    voice->stop();
    EXPECT_NEAR(renderLeft(10)[5], 0.0, 1e-6);
    voice->service();
    EXPECT_EQ(counter.ends, 0);
    voice->start();
    EXPECT_NEAR(renderLeft(1)[0], 300.0, 1e-3);
    voice->flush();
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(voice->queuedBuffers(), 0u);
}

TEST_F(AudioVoiceTest, FrequencyRatioTwoHalvesTheDuration)
{
    auto voice = AudioVoice::create(*device, pcmFormat(1, 16), &counter);
    const auto data = bytesOf(ramp(100, 1, 10));
    voice->setFrequencyRatio(2.0f);
    ASSERT_TRUE(voice->submitBuffer({data.data(), static_cast<uint32_t>(data.size())}));
    voice->start();
    const auto left = renderLeft(60);
    for (uint32_t i = 0; i < 50; ++i)
        EXPECT_NEAR(left[i], 20.0 * i, 1e-3) << i;
    EXPECT_NEAR(left[55], 0.0, 1e-6);
    voice->service();
    EXPECT_EQ(counter.ends, 1);
}

TEST_F(AudioVoiceTest, BadFormatsAndBuffersAreRefused)
{
    EXPECT_FALSE(AudioVoice::create(*device, pcmFormat(0, 16), &counter));
    EXPECT_FALSE(AudioVoice::create(*device, pcmFormat(6, 16), &counter));
    EXPECT_FALSE(AudioVoice::create(*device, pcmFormat(2, 24), &counter));
    AudioFormat adpcm;
    adpcm.encoding = AudioFormat::Encoding::MsAdpcm;
    adpcm.channels = 1;
    adpcm.sampleRate = kRate;
    adpcm.blockAlign = 256;
    adpcm.samplesPerBlock = 400;
    EXPECT_FALSE(AudioVoice::create(*device, adpcm, &counter));

    auto voice = AudioVoice::create(*device, pcmFormat(2, 16), &counter);
    const auto data = bytesOf(ramp(100, 2, 10));
    const uint32_t size = static_cast<uint32_t>(data.size());
    struct Case {
        const char* what;
        AudioBuffer buffer;
    };
    const Case cases[] = {
        {"no bytes", {data.data(), 0}},
        {"part of a frame", {data.data(), size - 2}},
        {"loop past the end", {data.data(), size, 90, 20, AudioBuffer::kLoopInfinite}},
        {"loop starting at the end", {data.data(), size, 100, 0, AudioBuffer::kLoopInfinite}},
        {"finite loop count", {data.data(), size, 0, 10, 3}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(voice->submitBuffer(c.buffer)) << c.what;
    EXPECT_TRUE(voice->submitBuffer({data.data(), size, 90, 10, AudioBuffer::kLoopInfinite}));
}
