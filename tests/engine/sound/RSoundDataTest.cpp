/*
 * Checks how RSoundData recognises a sound file in memory and fills its descriptor: codec, kind,
 * frame count, loop points and the slice of the block that holds the audio. WaveWriter assembles
 * RIFF files chunk by chunk, so a test can leave out, reorder, shorten or mislabel one chunk. The
 * load helper wraps the bytes in a block and passes them on with an optional codec hint. Further
 * tests cover other containers, truncated files, and what a repeated or failed load does to the
 * object's state.
 */
#include "engine/sound/RSoundData.h"

#include "engine/sound/RiffChunk.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/MsAdpcmEncoder.h"
#include "tools/sound/WaveWriter.h"

#include <gtest/gtest.h>

using qx::tools::WaveWriter;

namespace {

std::vector<uint8_t> silence(size_t bytes) { return std::vector<uint8_t>(bytes, 0); }

// The block is a temporary here. The sound holds a reference to it as the descriptor's source, so
// the data slice stays valid after the call.
bool load(RSoundData& sound, const std::vector<uint8_t>& file, int hint = 0)
{
    return sound.loadFromMemory(blockOf(file), hint);
}

// The byte offset of a chunk's payload in a file.
size_t payloadOffset(const std::vector<uint8_t>& file, const char id[4])
{
    qx::sound::RiffChunk chunk;
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(qx::sound::findRiffChunk(file.data(), file.size(), id, chunk));
    return chunk.offset;
}

}

TEST(RSoundDataTest, WaveFormatsGiveTheirCodecsSlicesAndFrameCounts)
{
    // Only the block size and samples per block of this encoding are used, to build a matching fmt
    // chunk; the data itself is silence.
    const auto adpcm = qx::test::encodeMsAdpcm(qx::tools::sineWave(1000, 1, 300, 22050, 0.5), 1, 500);
    struct Case {
        const char* what;
        std::vector<uint8_t> fmt;
        uint32_t dataBytes;
        int32_t codec;
        uint8_t channels;
        uint8_t bits;
        uint32_t frames;
    };
    // Without a fact chunk the frame count is data bytes x 8 / (bits x channels). PCM16 stereo
    // gives 3200 / 32 = 100, and the 512 bytes of MS-ADPCM give 4096 / 4 = 1024, so ADPCM block
    // headers are not taken off.
    const Case cases[] = {
        {"PCM16 stereo", WaveWriter::fmtPcm(2, 44100, 16), 400, SOUND_CODEC_PCM16, 2, 16, 100},
        {"PCM16 mono", WaveWriter::fmtPcm(1, 22050, 16), 400, SOUND_CODEC_PCM16, 1, 16, 200},
        {"PCM8 mono", WaveWriter::fmtPcm(1, 8000, 8), 301, SOUND_CODEC_PCM8, 1, 8, 301},
        {"PCM8 stereo", WaveWriter::fmtPcm(2, 8000, 8), 300, SOUND_CODEC_PCM8, 2, 8, 150},
        {"MS-ADPCM", WaveWriter::fmtMsAdpcm(1, 22050, adpcm.blockAlign, adpcm.samplesPerBlock), 512,
         SOUND_CODEC_MS_ADPCM, 1, 4, 1024},
        {"IMA ADPCM", WaveWriter::fmtPcm(1, 22050, 4, 0x11), 256, SOUND_CODEC_IMA_ADPCM, 1, 4, 512},
        {"format tag 100", WaveWriter::fmtPcm(2, 48000, 16, 100), 64, SOUND_CODEC_WAVE_TAG_100, 2, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The LIST chunk between fmt and data has to be stepped over, so the loader cannot rely on
        // a fixed data offset.
        const auto file = WaveWriter().chunk("fmt ", c.fmt).chunk("LIST", silence(6)).chunk("data", silence(c.dataBytes)).bytes();
        auto block = blockOf(file);
        rs_ptr<RSoundData> sound(new RSoundData);
        ASSERT_TRUE(sound->loadFromMemory(block, 0));
        const RSoundDesc& d = sound->desc();
        EXPECT_EQ(d.codec, c.codec);
        EXPECT_EQ(d.kind, SOUND_KIND_RIFF_WAVE);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.bitsPerSample, c.bits);
        EXPECT_EQ(d.frameCount, c.frames);
        EXPECT_EQ(d.loop, 0);
        const size_t offset = payloadOffset(file, "data");
        // The data is a view into the loaded block, not a copy: both pointers must be the same.
        EXPECT_EQ(d.data->data(), block->data() + offset);
        EXPECT_EQ(d.data->size(), static_cast<int32_t>(c.dataBytes));
        EXPECT_EQ(d.source.get(), block.get());
        // The offset of the data from the start of the file, counted in frames and rounded down.
        // For 16-bit stereo, byte 58 would give 464 / 32 = 14.
        EXPECT_EQ(d.dataOffsetFrames, offset * 8 / (c.bits * c.channels));
    }
}

TEST(RSoundDataTest, FactChunkGivesTheFrameCount)
{
    // The data alone would give 1024 frames, so 777 can only come from the fact chunk.
    const auto file = WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtMsAdpcm(1, 22050, 256, 500))
                          .chunk("fact", WaveWriter::fact(777))
                          .chunk("data", silence(512))
                          .bytes();
    RSoundData sound;
    ASSERT_TRUE(load(sound, file, SOUND_CODEC_HINT_ADPCM_FILE));
    EXPECT_EQ(sound.desc().codec, SOUND_CODEC_MS_ADPCM);
    EXPECT_EQ(sound.desc().frameCount, 777u);

    // The count needs four bytes and this chunk has two, so the length falls back to 400 / 2 =
    // 200.
    const auto shortFact = WaveWriter()
                               .chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16))
                               .chunk("fact", {7, 0})
                               .chunk("data", silence(400))
                               .bytes();
    ASSERT_TRUE(load(sound, shortFact));
    EXPECT_EQ(sound.desc().frameCount, 200u) << "a fact chunk too short for its count is ignored";
}

TEST(RSoundDataTest, LoopRulesOfSmplAndWsmp)
{
    struct Case {
        const char* what;
        bool adpcm;
        std::vector<uint8_t> smpl;
        std::vector<uint8_t> wsmp;
        bool loops;
        int32_t start;
        int32_t end;
    };
    // For PCM the play count decides, and 1 means no loop. For ADPCM the start decides, and 0
    // means no loop. A wsmp chunk, when present, overrules smpl both ways. An empty vector means
    // the chunk is not written at all.
    const Case cases[] = {
        {"PCM play count 1 does not loop", false, WaveWriter::smpl(10, 90, 1), {}, false, 0, 0},
        {"PCM play count 0 loops", false, WaveWriter::smpl(10, 90, 0), {}, true, 10, 90},
        {"PCM play count 3 loops", false, WaveWriter::smpl(10, 90, 3), {}, true, 10, 90},
        {"PCM loop from 0 loops", false, WaveWriter::smpl(0, 90, 0), {}, true, 0, 90},
        {"no loop in smpl", false, WaveWriter::smpl(10, 90, 0, 0), {}, false, 0, 0},
        {"ADPCM loop start 0 does not loop", true, WaveWriter::smpl(0, 500, 0), {}, false, 0, 0},
        {"ADPCM loop start not 0 loops whatever the count", true, WaveWriter::smpl(500, 1000, 1), {}, true, 500, 1000},
        {"wsmp turns a smpl loop off", false, WaveWriter::smpl(10, 90, 0), WaveWriter::wsmp(0, 5, 50), false, 0, 0},
        {"wsmp replaces a smpl loop", false, WaveWriter::smpl(10, 90, 0), WaveWriter::wsmp(1, 5, 50), true, 5, 50},
        {"wsmp alone", false, {}, WaveWriter::wsmp(1, 20, 30), true, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both data sizes leave room for the loops in the cases: 200 bytes of PCM are 100 frames
        // and 512 bytes of ADPCM are 1024, so no loop is lost for being out of range.
        WaveWriter w;
        if (c.adpcm)
            w.chunk("fmt ", WaveWriter::fmtMsAdpcm(1, 22050, 256, 500)).chunk("data", silence(512));
        else
            w.chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16)).chunk("data", silence(200));
        if (!c.smpl.empty())
            w.chunk("smpl", c.smpl);
        if (!c.wsmp.empty())
            w.chunk("wsmp", c.wsmp);
        RSoundData sound;
        ASSERT_TRUE(load(sound, w.bytes()));
        EXPECT_EQ(sound.desc().loop != 0, c.loops);
        // Loop points are compared only when a loop is expected; without one, this test sets no
        // rule for them.
        if (c.loops) {
            EXPECT_EQ(sound.desc().loopStart, c.start);
            EXPECT_EQ(sound.desc().loopEnd, c.end);
        }
    }
}

TEST(RSoundDataTest, LoopRegionsOutsideTheDataAreDropped)
{
    struct Case {
        const char* what;
        uint32_t start;
        uint32_t end;
        bool loops;
    };
    // The data holds 100 frames. The end may equal that count, so 100 is kept and 101 is dropped,
    // and the start must lie below the end. The last case has an end that turns into -1 when read
    // as signed.
    const Case cases[] = {
        {"inside", 10, 100, true},
        {"end past the data", 10, 101, false},
        {"start after end", 50, 40, false},
        {"empty region", 40, 40, false},
        {"huge", 0x7FFFFFF0u, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = WaveWriter()
                              .chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16))
                              .chunk("data", silence(200))
                              .chunk("smpl", WaveWriter::smpl(c.start, c.end, 0))
                              .bytes();
        RSoundData sound;
        // A bad loop region costs the loop, not the sound: the file still has to load.
        ASSERT_TRUE(load(sound, file));
        EXPECT_EQ(sound.desc().loop != 0, c.loops);
    }
}

TEST(RSoundDataTest, BadWavesFail)
{
    const auto fmt = WaveWriter::fmtPcm(1, 22050, 16);
    // An extensible fmt with this GUID is refused, while one with the ATRAC9 GUID loads in a later
    // test, so the extensible form alone is not the reason.
    const uint8_t pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // Fourteen bytes end just before the bits-per-sample field.
    std::vector<uint8_t> shortFmt(fmt.begin(), fmt.begin() + 14);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // An empty chunk ends the search, so data behind it is not found. badChunk writes a size that
    // differs from the payload: 1000 claims more than the 8 bytes there, and 0xFFFFFFF8 plus the
    // 8-byte chunk header wraps to 0 in 32 bits, which could make a careless walk stand still.
    const Case cases[] = {
        {"zero-size chunk before data", WaveWriter().chunk("fmt ", fmt).chunk("junk", {}).chunk("data", silence(8)).bytes()},
        {"no data", WaveWriter().chunk("fmt ", fmt).bytes()},
        {"no fmt", WaveWriter().chunk("data", silence(8)).bytes()},
        {"PCM of 24 bits", WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 24)).chunk("data", silence(6)).bytes()},
        {"unknown tag", WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16, 3)).chunk("data", silence(8)).bytes()},
        {"extensible PCM", WaveWriter().chunk("fmt ", WaveWriter::fmtExtensible(2, 44100, 16, pcmGuid)).chunk("fact", WaveWriter::fact(2)).chunk("data", silence(8)).bytes()},
        {"no channels", WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(0, 22050, 16)).chunk("data", silence(8)).bytes()},
        {"fmt too short", WaveWriter().chunk("fmt ", shortFmt).chunk("data", silence(8)).bytes()},
        {"data larger than the file", WaveWriter().chunk("fmt ", fmt).badChunk("data", 1000, silence(8)).bytes()},
        {"chunk size past 4 GiB", WaveWriter().chunk("fmt ", fmt).badChunk("LIST", 0xFFFFFFF8u).chunk("data", silence(8)).bytes()},
        {"not WAVE", WaveWriter().chunk("fmt ", fmt).chunk("data", silence(8)).bytes("AVI ")},
        {"garbage", std::vector<uint8_t>(64, 0x5A)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RSoundData sound;
        EXPECT_FALSE(load(sound, c.file));
        // A failed first load must leave the object empty, with no half-filled descriptor.
        EXPECT_FALSE(sound.hasData());
    }
}

TEST(RSoundDataTest, RiffSizeIsClampedToTheBlock)
{
    auto file = WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16)).chunk("data", silence(8)).bytes();
    // Bytes 4 to 7 are the RIFF size. The largest value goes far past the block, and the loader
    // must use the real end instead.
    file[4] = file[5] = file[6] = file[7] = 0xFF;
    RSoundData sound;
    ASSERT_TRUE(load(sound, file));
    EXPECT_EQ(sound.desc().frameCount, 4u);
    // A RIFF size that ends the area before "data" hides it.
    file[4] = 30;
    // The size is little-endian, so these zeros leave 30. It counts from byte 8 and ends the area
    // at byte 38, before the payload of data can begin.
    file[5] = file[6] = file[7] = 0;
    EXPECT_FALSE(load(sound, file));
}

TEST(RSoundDataTest, ShortSamplerChunksAreIgnored)
{
    auto smpl = WaveWriter::smpl(10, 90, 0);
    // A smpl chunk with one loop takes 36 + 24 = 60 bytes, so 48 cuts the loop record in the
    // middle. The chunk still announces a loop, which must not be read past its end.
    smpl.resize(48);
    const auto file = WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtPcm(1, 22050, 16))
                          .chunk("data", silence(200))
                          .chunk("smpl", smpl)
                          .chunk("wsmp", std::vector<uint8_t>(12, 1))
                          .bytes();
    RSoundData sound;
    ASSERT_TRUE(load(sound, file));
    EXPECT_EQ(sound.desc().loop, 0);
}

TEST(RSoundDataTest, EveryTruncationOfAWaveFailsOrLoadsInsideTheBlock)
{
    // The optional chunks come before data, so growing prefixes end inside each of them in turn
    // while the RIFF size still claims the full length.
    const auto file = WaveWriter()
                          .chunk("fmt ", WaveWriter::fmtMsAdpcm(2, 22050, 512, 500))
                          .chunk("fact", WaveWriter::fact(500))
                          .chunk("smpl", WaveWriter::smpl(100, 400, 0))
                          .chunk("wsmp", WaveWriter::wsmp(1, 100, 400))
                          .chunk("data", silence(512))
                          .bytes();
    // The upper bound is included, so the last pass loads the complete file.
    for (size_t size = 0; size <= file.size(); ++size) {
        std::vector<uint8_t> prefix(file.begin(), file.begin() + size);
        auto block = blockOf(prefix);
        RSoundData sound;
        // Either outcome is allowed for a prefix; what matters is that a successful load keeps its
        // slice within the block.
        if (sound.loadFromMemory(block, 0)) {
            const RMemBlock& data = *sound.desc().data;
            EXPECT_GE(data.data(), block->data());
            EXPECT_LE(data.data() + data.size(), block->data() + block->size());
        }
    }
}

TEST(RSoundDataTest, ExtensibleAtrac9IsDescribedWithLoopPointsLessTheSkip)
{
    const uint8_t atrac9[16] = {0xD2, 0x42, 0xE1, 0x47, 0xBA, 0x36, 0x8D, 0x4D,
                                0x88, 0xFC, 0x61, 0x65, 0x4F, 0x8C, 0x83, 0x6C};
    auto fmt = WaveWriter::fmtExtensible(2, 48000, 0, atrac9);
    // Byte 16 is the low byte of the extra-size field. The extensible form has 22 extra bytes, and
    // the 12 appended below make 34, so the field and the chunk length agree.
    fmt[16] = 34;
    fmt.resize(fmt.size() + 12, 0);
    const auto file = WaveWriter()
                          .chunk("fmt ", fmt)
                          .chunk("fact", WaveWriter::fact(10000, 256))
                          .chunk("smpl", WaveWriter::smpl(1256, 9256, 1))
                          .chunk("data", silence(64))
                          .bytes();
    auto block = blockOf(file);
    RSoundData sound;
    ASSERT_TRUE(sound.loadFromMemory(block, 0));
    const RSoundDesc& d = sound.desc();
    EXPECT_EQ(d.codec, SOUND_CODEC_ATRAC9);
    EXPECT_EQ(d.kind, SOUND_KIND_ATRAC9);
    EXPECT_EQ(d.frameCount, 10000u);
    // The smpl play count is 1, which would mean no loop for PCM; here the sound loops all the
    // same.
    EXPECT_EQ(d.loop, 1);
    EXPECT_EQ(d.loopStart, 1000);
    EXPECT_EQ(d.loopEnd, 9000);
    const size_t offset = payloadOffset(file, "data");
    EXPECT_EQ(d.data->data(), block->data() + offset);
    EXPECT_EQ(d.data->size(), static_cast<int32_t>(file.size() - offset));
}

TEST(RSoundDataTest, OtherKindsAreRecognisedByTheirMagic)
{
    // A 48-byte header and five blocks of 16 bytes, each of which decodes to 28 samples.
    std::vector<uint8_t> vag(48 + 5 * 16, 0);
    const char magic[] = "VAGp";
    std::copy(magic, magic + 4, vag.begin());
    vag[15] = 5 * 16;                       // data size, big-endian
    vag[17] = 0x00, vag[18] = 0xAC, vag[19] = 0x44;  // 44100
    vag[30] = 2;
    // The second byte of a block holds its flags. The flagged blocks are numbers 1 and 3, at file
    // offsets 64 and 96; the loop points expected below, 48 and 80, are each 16 less.
    vag[48 + 16 + 1] = 6;
    vag[48 + 48 + 1] = 6;
    std::vector<uint8_t> cwav = {'C', 'W', 'A', 'V'};
    std::vector<uint8_t> hca = {'H', 'C', 'A', 0, 1, 2};
    const auto xwma = WaveWriter().chunk("fmt ", WaveWriter::fmtPcm(2, 44100, 16, 0x161)).chunk("dpds", silence(8)).chunk("data", silence(32)).bytes("XWMA");

    RSoundData sound;
    ASSERT_TRUE(load(sound, vag));
    EXPECT_EQ(sound.desc().codec, SOUND_CODEC_VAG);
    EXPECT_EQ(sound.desc().kind, SOUND_KIND_VAG);
    EXPECT_EQ(sound.desc().sampleRate, 44100u);
    EXPECT_EQ(sound.desc().channels, 2);
    EXPECT_EQ(sound.desc().frameCount, 5u * 28);
    // The header's 48 bytes count as three blocks, 3 x 28 = 84 frames. Neither this value nor the
    // frame count of 140 is divided by the two channels.
    EXPECT_EQ(sound.desc().dataOffsetFrames, 84u);
    EXPECT_EQ(sound.desc().loop, 1);
    EXPECT_EQ(sound.desc().loopStart, 48);
    EXPECT_EQ(sound.desc().loopEnd, 80);
    EXPECT_EQ(sound.desc().data->size(), 80);

    // The magic decides between these two even though the same hint is passed for both. Only the
    // codec is recognised: the kind stays none, and rate 1 and channel count 0 are filler, not
    // values from the file.
    for (const auto& [bytes, codec] : {std::pair{cwav, SOUND_CODEC_CWAV}, std::pair{hca, SOUND_CODEC_HCA}}) {
        ASSERT_TRUE(load(sound, bytes, SOUND_CODEC_HINT_HCAMX_FILE));
        EXPECT_EQ(sound.desc().codec, codec);
        EXPECT_EQ(sound.desc().kind, SOUND_KIND_NONE);
        EXPECT_EQ(sound.desc().sampleRate, 1u);
        EXPECT_EQ(sound.desc().channels, 0);
    }

    ASSERT_TRUE(load(sound, xwma));
    EXPECT_EQ(sound.desc().codec, SOUND_CODEC_XWMA);
    EXPECT_EQ(sound.desc().kind, SOUND_KIND_XWMA);
    EXPECT_EQ(sound.desc().channels, 2);

    // One byte less than the VAG header must fail, as must three bytes that are too few for a
    // four-byte magic.
    EXPECT_FALSE(load(sound, std::vector<uint8_t>(vag.begin(), vag.begin() + 47)));
    EXPECT_FALSE(load(sound, {'C', 'W', 'A'}));
}

TEST(RSoundDataTest, LoadingResetsTheCountersAndAFailureKeepsTheOldSound)
{
    const auto file = WaveWriter::pcm16Wave(1, 22050, std::vector<int16_t>(10, 0));
    RSoundData sound;
    ASSERT_TRUE(load(sound, file));
    sound.setMaxPlays(4);
    // The hint forces the Ogg path on a WAVE, so a file that just loaded now fails. The play limit
    // and the descriptor must survive that.
    EXPECT_FALSE(load(sound, file, SOUND_CODEC_HINT_OGG_VORBIS));
    EXPECT_EQ(sound.maxPlays(), 4);
    EXPECT_EQ(sound.desc().codec, SOUND_CODEC_PCM16);
    ASSERT_TRUE(load(sound, file));
    // A successful load starts afresh: the limit of 4 goes back to 1 and the counters to 0, even
    // for the same bytes.
    EXPECT_EQ(sound.maxPlays(), 1);
    EXPECT_EQ(sound.plays(), 0);
    EXPECT_EQ(sound.users(), 0);
}

TEST(RSoundDataTest, ClearedDescriptorHoldsNothing)
{
    RSoundDesc desc;
    desc.data = blockOf({1, 2, 3});
    desc.codec = 2;
    desc.loop = 1;
    desc.loopStart = 5;
    desc.clear();
    EXPECT_EQ(desc.data, nullptr);
    EXPECT_EQ(desc.codec, 0);
    EXPECT_EQ(desc.loop, 0);
    // Cleared loop points are -1, since 0 is a valid loop start.
    EXPECT_EQ(desc.loopStart, -1);
    EXPECT_EQ(desc.loopEnd, -1);
}
