/*
 * Gives the movie player unsupported, damaged and cut files. The clips are built in memory and
 * then patched or shortened, and openBytes tries to open them; one test calls the IVF reader
 * directly to check its frame index. The truncation test also plays whatever opens, moving the
 * clock g_nowMs by hand, and puts it back to 0 for the next movie.
 */
#include "tests/engine/movie/MovieTestSupport.h"

#include "engine/movie/IvfReader.h"

using namespace movie_test;

// Headers and codecs the player refuses; only a segment that does not
// parse prints its message.
TEST_F(MovieTest, RefusedFiles)
{
    Bytes vp7 = ivfClip(VpxCodec::Vp8, 32, 32, 4);
    // An IVF header has its codec code at bytes 8 to 11. Changing byte 10 turns "VP80" into
    // "VP70"; changing byte 8 below spoils the "VP" itself.
    vp7[10] = '7';
    Bytes notVp = ivfClip(VpxCodec::Vp8, 32, 32, 4);
    notVp[8] = 'X';
    Bytes noRate = ivfClip(VpxCodec::Vp8, 32, 32, 4, 0);
    qx::test::WebmClip av1 = webmClip(VpxCodec::Vp8, 16, 16, 4);
    av1.videoCodecId = "V_AV1";
    Bytes badSegment = qx::test::writeWebm(webmClip(VpxCodec::Vp8, 16, 16, 4));
    // The Tracks element's size, its 8-byte number, made larger than the file.
    const Bytes tracksId{0x16, 0x54, 0xAE, 0x6B};
    const auto tracks = std::search(badSegment.begin(), badSegment.end(), tracksId.begin(), tracksId.end());
    ASSERT_NE(tracks, badSegment.end());
    // The size follows the 4-byte id. Byte 4 marks it as 8 bytes long and byte 5 is its highest
    // value byte, so 0x7F there makes it enormous.
    tracks[5] = 0x7F;
    struct Case {
        const char* name;
        Bytes bytes;
        bool message;
    };
    const Case cases[] = {
        {"IVF VP7", vp7, false},
        {"IVF not VP", notVp, false},
        {"IVF rate 0", noRate, false},
        {"empty", Bytes{}, false},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false},
        {"WebM AV1", qx::test::writeWebm(av1), false},
        {"WebM bad segment", badSegment, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(openBytes(c.bytes));
        const std::string out = testing::internal::GetCapturedStdout();
        // The output is compared exactly, so a refusal that should be silent fails the test if it
        // prints anything.
        EXPECT_EQ(out, c.message ? "\nWebM Segment::Load() failed." : "");
        EXPECT_EQ(RMovie::instance(), nullptr);
    }
}

// The last IVF frame keeps only the bytes the file has.
TEST(IvfReaderTest, LastFrameIsCutToTheBytesLeft)
{
    const std::vector<VpxFrame> frames{{Bytes(10, 1), true}, {Bytes(20, 2), false}};
    Bytes file = qx::test::writeIvf("VP80", 8, 8, 30, 1, frames);
    // The file is a 32-byte header, then 12 + 10 and 12 + 20 bytes of frames, 86 in all. Cut to
    // 81, the second frame starts at 66 and has 15 bytes left.
    file.resize(file.size() - 5);
    movieWin32_libvpx::IvfHeader header;
    ASSERT_TRUE(movieWin32_libvpx::readIvfHeader(file.data(), file.size(), header));
    EXPECT_EQ(header.codecDigit, '8');
    // The count comes from the header, which the cut does not touch.
    EXPECT_EQ(header.frameCount, 2u);
    const auto index = movieWin32_libvpx::indexIvfFrames(file.data(), file.size());
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].offset, 44u);
    EXPECT_EQ(index[0].size, 10u);
    EXPECT_EQ(index[1].offset, 66u);
    EXPECT_EQ(index[1].size, 15u);
    // One byte short of a full header.
    EXPECT_FALSE(movieWin32_libvpx::readIvfHeader(file.data(), 31, header));
}

// Files cut anywhere open or fail, and play through, without reading past
// their block (ASan).
TEST_F(MovieTest, TruncatedFilesStayInsideTheirBlock)
{
    qx::test::WebmClip clip = webmClip(VpxCodec::Vp9, 16, 16, 12);
    // The sound track, 4000 samples at 8000 a second, lets some cuts fall in audio data too.
    qx::test::setVorbisTrack(clip, qx::test::encodeVorbisPackets(std::vector<int16_t>(4000, 100), 1, 8000), 8000, 1);
    for (const Bytes& whole : {ivfClip(VpxCodec::Vp8, 32, 32, 12), qx::test::writeWebm(clip)}) {
        // Tries roughly a hundred lengths per file. The minimum step of 1 keeps the loop moving
        // for a file shorter than 97 bytes.
        for (size_t cut = 0; cut < whole.size(); cut += std::max<size_t>(1, whole.size() / 97)) {
            SCOPED_TRACE(cut);
            testing::internal::CaptureStdout();
            const bool opened = openBytes(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
            testing::internal::GetCapturedStdout();
            if (!opened)
                continue;
            RMovie& movie = start();
            // advanceFrame can release the movie at its end, so the instance is checked before the
            // reference is used again.
            for (g_nowMs = 0; RMovie::instance() && g_nowMs < 1000; g_nowMs += 100)
                movie.advanceFrame();
            RMovie::release();
            g_nowMs = 0;
        }
    }
}
