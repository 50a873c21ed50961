/*
 * Checks the engine's Ogg Vorbis loading against vorbisfile, sample for sample, and checks that
 * damaged files are refused. Most inputs are synthesised, encoded in memory and passed to
 * expectDecodedAsReference, which decodes them both ways and compares format, length and samples.
 * For the length test, blockSizes walks the packets with libogg and libvorbis to prove that the
 * encoder really produced the intended windows. The remaining tests cut or corrupt a good file.
 */
#include "engine/sound/RSoundData.h"

#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/VorbisFileReader.h"
#include "tools/sound/WaveWriter.h"

#include <gtest/gtest.h>
#include <vorbis/codec.h>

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
    // The empty result marks a file that could not be opened; channels and rate then keep the
    // caller's values.
    if (!reader.isOpen())
        return out;
    OggVorbis_File& vf = reader.file();
    channels = ov_info(&vf, -1)->channels;
    rate = ov_info(&vf, -1)->rate;
    float** pcm = nullptr;
    int section = 0;
    long n;
    // Zero means the end and a negative value an error, and both stop the loop. The samples arrive
    // as one array per channel and are stored interleaved. A value of 0.5 gives floor(16383.5 +
    // 0.5) = 16384; values past full scale are clamped before the cast.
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
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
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
    // The descriptor keeps the encoded block as its source, while data holds the decoded samples.
    EXPECT_EQ(d.source.get(), block.get());
    const auto decoded = samplesOf(*d.data);
    // Sizes are compared first, so a wrong length is reported apart from wrong samples.
    ASSERT_EQ(decoded.size(), reference.size());
    EXPECT_TRUE(decoded == reference);
}

// The window sizes of a file's audio packets, in stream order.
std::vector<long> blockSizes(const std::vector<uint8_t>& ogg)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into the sync buffer at once, so the page loop below needs no refill and
    // ends when no complete page is left.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    ogg_stream_state stream;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    std::vector<long> sizes;
    int headers = 0;
    ogg_page page;
    ogg_packet packet;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The stream needs the serial number of its first page. The header count is still 0 only
        // on that page, since the identification header is taken from it at once.
        if (headers == 0)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            // The first three packets are the Vorbis headers. They must go into info before a
            // block size can be asked for, because the window sizes are stored there.
            if (headers < 3) {
                vorbis_synthesis_headerin(&info, &comment, &packet);
                ++headers;
            } else {
                sizes.push_back(vorbis_packet_blocksize(&info, &packet));
            }
        }
    }
    // With no header read, the stream was never set up, and clearing it would work on
    // uninitialised memory.
    if (headers)
        ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return sizes;
}

}

TEST(OggVorbisTest, CountedLengthIsTheDecodedLengthForEveryBlockSizeMix)
{
    // The length is counted from the window sizes without synthesis; it
    // must be what synthesis gives, whatever the mix of short and long
    // windows and however the last page cuts the last one.
    const long rate = 44100;
    // Bursts of 8 frames alternate between 30000 and -30000, one burst every so many frames. Such
    // sharp attacks push the encoder to short windows, and the minimum keeps a last burst inside
    // the buffer.
    auto clicks = [](uint32_t frames, uint32_t every) {
        std::vector<int16_t> out(frames, 0);
        for (uint32_t i = 0; i < frames; i += every)
            for (uint32_t k = i; k < std::min(frames, i + 8); ++k)
                out[k] = (k - i) % 2 ? -30000 : 30000;
        return out;
    };
    // The sine between clicks allows long windows and the clicks force short ones. The sum is made
    // in int and clamped: a click of 30000 on a sine sample above 2767 would leave the 16-bit
    // range.
    auto mixed = [&](uint32_t frames) {
        std::vector<int16_t> out = qx::tools::sineWave(frames, 1, 440.0, rate, 0.3);
        const std::vector<int16_t> click = clicks(frames, 9000);
        for (uint32_t i = 0; i < frames; ++i)
            out[i] = static_cast<int16_t>(std::clamp(out[i] + click[i], -32768, 32767));
        return out;
    };
    // The window mix a case must show before its length is worth testing. Any asks for nothing, as
    // 777 frames are too few to make a mix meaningful.
    enum class Mix { Long, Short, Both, Any };
    struct Case {
        const char* what;
        std::vector<int16_t> pcm;
        Mix mix;
    };
    const Case cases[] = {
        {"long windows", qx::tools::sineWave(30000, 1, 440.0, rate, 0.5), Mix::Long},
        {"short windows", clicks(30000, 300), Mix::Short},
        {"both", mixed(40000), Mix::Both},
        {"both, odd last page", mixed(40013), Mix::Both},
        {"long, odd last page", qx::tools::sineWave(30001, 1, 440.0, rate, 0.5), Mix::Long},
        {"first page is the last", qx::tools::sineWave(777, 1, 440.0, rate, 0.5), Mix::Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ogg = qx::test::encodeOggVorbis(c.pcm, 1, rate);
        const std::vector<long> sizes = blockSizes(ogg);
        ASSERT_FALSE(sizes.empty());
        // A Vorbis stream has two window sizes, so the smallest and largest found stand for short
        // and long. If one size alone occurs, both names mean that size.
        const long shortSize = *std::min_element(sizes.begin(), sizes.end());
        const long longSize = *std::max_element(sizes.begin(), sizes.end());
        const auto shortCount = std::count(sizes.begin(), sizes.end(), shortSize);
        const auto longCount = std::count(sizes.begin(), sizes.end(), longSize);
        // The encoder opens with one short window and may close with one long.
        const auto packets = static_cast<std::ptrdiff_t>(sizes.size());
        if (c.mix == Mix::Long) {
            EXPECT_GE(longCount, packets - 1);
        } else if (c.mix == Mix::Short) {
            EXPECT_GE(shortCount, packets - 1);
        } else if (c.mix == Mix::Both) {
            EXPECT_GE(std::min(shortCount, longCount), 10);
        }
        // The true length is known from the input, so the counted length is checked against it and
        // against the reference decoder.
        expectDecodedAsReference(ogg, static_cast<uint32_t>(c.pcm.size()));
    }
}

TEST(OggVorbisTest, DecodesToTheSamplesAndLengthOfTheReference)
{
    struct Case {
        int channels;
        long rate;
        uint32_t frames;
    };
    // The expected length is the length before encoding: padding that the codec adds to fill its
    // last window must not be counted. The 777-frame case is a very short stereo stream.
    for (Case c : {Case{1, 22050, 20000}, Case{2, 44100, 44100}, Case{2, 48000, 777}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.rate);
        const auto pcm = qx::tools::sineWave(c.frames, static_cast<uint16_t>(c.channels), 440.0, c.rate, 0.7);
        expectDecodedAsReference(qx::test::encodeOggVorbis(pcm, c.channels, c.rate), c.frames);
    }
}

TEST(OggVorbisTest, ClippingInputDecodesAsTheReference)
{
    std::vector<int16_t> square;
    // Twenty frames low and twenty high make a full-scale square wave. Lossy coding at low quality
    // can overshoot its edges, so the decoder has to clamp exactly as the reference does.
    for (int i = 0; i < 8000; ++i)
        square.push_back(i / 20 % 2 ? 32767 : -32768);
    expectDecodedAsReference(qx::test::encodeOggVorbis(square, 1, 16000, 0.1f), 8000);
}

TEST(OggVorbisTest, FileFromOggencDecodesAsTheReference)
{
    qx::test::TempDir dir;
    const auto wav = qx::tools::WaveWriter::pcm16Wave(2, 32000, qx::tools::sineWave(5000, 2, 1000.0, 32000, 0.5));
    const auto wavPath = dir.write("in.wav", std::string(wav.begin(), wav.end()));
    const auto oggPath = dir.path() / "out.ogg";
    // The fixed serial number keeps the stream's identity the same between runs, and -Q keeps the
    // tool quiet.
    const std::string command = "oggenc -Q -s 4242 -o '" + oggPath.string() + "' '" + wavPath.string() + "'";
    // A non-zero exit status skips the test instead of failing it, so machines without the tool
    // can still run the suite.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "oggenc is not installed";
    expectDecodedAsReference(readFile(oggPath), 5000);
}

TEST(OggVorbisTest, BrokenFilesFail)
{
    const auto ogg = qx::test::encodeOggVorbis(qx::tools::sineWave(3000, 1, 440.0, 22050, 0.5), 1, 22050);
    // An Ogg Vorbis file has the identification header alone on its first page, and cutting 60
    // bytes takes that page away.
    std::vector<uint8_t> headerless(ogg.begin() + 60, ogg.end());
    std::vector<uint8_t> corrupt = ogg;
    // Flipping a byte breaks the checksum of the Ogg page that holds it.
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
        {"a WAVE", qx::tools::WaveWriter::pcm16Wave(1, 22050, std::vector<int16_t>(8, 0))},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RSoundData sound;
        EXPECT_FALSE(sound.loadFromMemory(blockOf(c.bytes), SOUND_CODEC_HINT_OGG_VORBIS));
    }
    RSoundData sound;
    // These bytes are intact and load with the Ogg hint; with hint 0 the same bytes must fail.
    EXPECT_FALSE(sound.loadFromMemory(blockOf(ogg), 0)) << "Ogg is never sniffed";
}

TEST(OggVorbisTest, EveryTruncationDecodesOrFailsWithoutOverrun)
{
    const auto ogg = qx::test::encodeOggVorbis(qx::tools::sineWave(4000, 2, 440.0, 22050, 0.5), 2, 22050);
    // Sizes start at 0 and grow by 37, so the cuts fall at many places within pages and packets.
    for (size_t size = 0; size < ogg.size(); size += 37) {
        RSoundData sound;
        if (sound.loadFromMemory(blockOf(std::vector<uint8_t>(ogg.begin(), ogg.begin() + size)), SOUND_CODEC_HINT_OGG_VORBIS)) {
            // A cut file may load with fewer frames, but its data must match its count: two
            // channels of 2 bytes make 4 bytes a frame, so 1000 frames need 4000 bytes.
            EXPECT_EQ(static_cast<uint32_t>(sound.desc().data->size()), sound.desc().frameCount * 4u);
        }
    }
}
