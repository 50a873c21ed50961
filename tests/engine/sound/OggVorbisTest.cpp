#include "engine/sound/RSoundData.h"

#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/VorbisFileReader.h"
#include "tests/support/WaveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// The reference: vorbisfile's float output, rounded as the engine rounds.
std::vector<int16_t> referenceDecode(const std::vector<uint8_t>& ogg, int& channels, long& rate)
{
    qx::test::VorbisFileReader reader(ogg);
    std::vector<int16_t> out;
    if (!reader.isOpen())
        return out;
    OggVorbis_File& vf = reader.file();
    channels = ov_info(&vf, -1)->channels;
    rate = ov_info(&vf, -1)->rate;
    float** pcm = nullptr;
    int section = 0;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                out.push_back(static_cast<int16_t>(std::clamp(std::floor(pcm[c][i] * 32767.0 + 0.5), -32768.0, 32767.0)));
    return out;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void expectDecodedAsReference(const std::vector<uint8_t>& ogg, uint32_t expectedFrames)
{
    int channels = 0;
    long rate = 0;
    const auto reference = referenceDecode(ogg, channels, rate);
    ASSERT_FALSE(reference.empty());
    auto block = blockOf(ogg);
    RSoundData sound;
    ASSERT_TRUE(sound.loadFromMemory(block, SOUND_CODEC_HINT_OGG_VORBIS));
    const RSoundDesc& d = sound.desc();
    EXPECT_EQ(d.codec, SOUND_CODEC_PCM16);
    EXPECT_EQ(d.kind, SOUND_KIND_DECODED_PCM);
    EXPECT_EQ(d.channels, channels);
    EXPECT_EQ(d.sampleRate, static_cast<uint32_t>(rate));
    EXPECT_EQ(d.bitsPerSample, 16);
    EXPECT_EQ(d.frameCount, expectedFrames);
    EXPECT_EQ(d.source.get(), block.get());
    const auto decoded = samplesOf(*d.data);
    ASSERT_EQ(decoded.size(), reference.size());
    EXPECT_TRUE(decoded == reference);
}

}

TEST(OggVorbisTest, DecodesToTheSamplesAndLengthOfTheReference)
{
    struct Case {
        int channels;
        long rate;
        uint32_t frames;
    };
    for (Case c : {Case{1, 22050, 20000}, Case{2, 44100, 44100}, Case{2, 48000, 777}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.rate);
        const auto pcm = qx::test::sineWave(c.frames, static_cast<uint16_t>(c.channels), 440.0, c.rate, 0.7);
        expectDecodedAsReference(qx::test::encodeOggVorbis(pcm, c.channels, c.rate), c.frames);
    }
}

TEST(OggVorbisTest, ClippingInputDecodesAsTheReference)
{
    std::vector<int16_t> square;
    for (int i = 0; i < 8000; ++i)
        square.push_back(i / 20 % 2 ? 32767 : -32768);
    expectDecodedAsReference(qx::test::encodeOggVorbis(square, 1, 16000, 0.1f), 8000);
}

TEST(OggVorbisTest, FileFromOggencDecodesAsTheReference)
{
    qx::test::TempDir dir;
    const auto wav = qx::test::WaveWriter::pcm16Wave(2, 32000, qx::test::sineWave(5000, 2, 1000.0, 32000, 0.5));
    const auto wavPath = dir.write("in.wav", std::string(wav.begin(), wav.end()));
    const auto oggPath = dir.path() / "out.ogg";
    const std::string command = "oggenc -Q -s 4242 -o '" + oggPath.string() + "' '" + wavPath.string() + "'";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "oggenc is not installed";
    expectDecodedAsReference(readFile(oggPath), 5000);
}

TEST(OggVorbisTest, BrokenFilesFail)
{
    const auto ogg = qx::test::encodeOggVorbis(qx::test::sineWave(3000, 1, 440.0, 22050, 0.5), 1, 22050);
    std::vector<uint8_t> headerless(ogg.begin() + 60, ogg.end());
    std::vector<uint8_t> corrupt = ogg;
    corrupt[0x40] ^= 0xFF;
    // Junk before the first page: it is not complete within the first 4096 bytes.
    std::vector<uint8_t> late(5000, 0);
    late.insert(late.end(), ogg.begin(), ogg.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"first page cut", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40)},
        {"ends inside the headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200)},
        {"no first page", headerless},
        {"corrupt first page", corrupt},
        {"first page late", late},
        {"a WAVE", qx::test::WaveWriter::pcm16Wave(1, 22050, std::vector<int16_t>(8, 0))},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RSoundData sound;
        EXPECT_FALSE(sound.loadFromMemory(blockOf(c.bytes), SOUND_CODEC_HINT_OGG_VORBIS));
    }
    RSoundData sound;
    EXPECT_FALSE(sound.loadFromMemory(blockOf(ogg), 0)) << "Ogg is never sniffed";
}

TEST(OggVorbisTest, EveryTruncationDecodesOrFailsWithoutOverrun)
{
    const auto ogg = qx::test::encodeOggVorbis(qx::test::sineWave(4000, 2, 440.0, 22050, 0.5), 2, 22050);
    for (size_t size = 0; size < ogg.size(); size += 37) {
        RSoundData sound;
        if (sound.loadFromMemory(blockOf(std::vector<uint8_t>(ogg.begin(), ogg.begin() + size)), SOUND_CODEC_HINT_OGG_VORBIS)) {
            EXPECT_EQ(static_cast<uint32_t>(sound.desc().data->size()), sound.desc().frameCount * 4u);
        }
    }
}
