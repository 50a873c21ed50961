/*
 * Shared ground for the movie tests: it makes encoded clips, wraps them in IVF or WebM, and opens
 * them through the engine's file system under a clock the test sets by hand. A test typically
 * builds the bytes, calls openBytes(), then start(), and alternates between setting g_nowMs and
 * advancing the movie. The decoder here gives independent pictures to compare with. Clock and
 * movie are global state, so a test that opens several clips releases the movie and resets the
 * clock in between.
 */
#pragma once

#include "engine/app/RKeepAliveList.h"
#include "engine/fs/RFileSystem.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/IvfWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/VpxEncoder.h"
#include "tests/support/WebmWriter.h"

#include <gtest/gtest.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <filesystem>
#include <string>
#include <vector>

namespace movie_test {

using Bytes = std::vector<uint8_t>;
using qx::test::VpxCodec;
using qx::test::VpxFrame;

// The fake millisecond clock the movies follow in these tests.
inline uint32_t g_nowMs = 0;
// Time stands still until a test assigns g_nowMs, so the frame reached depends on the test and not
// on the machine's speed.
inline uint32_t fakeNow()
{
    return g_nowMs;
}

// Encoded clips, made once per program: encoding is the slow part.
inline const std::vector<VpxFrame>& clipFrames(VpxCodec codec, int width, int height, int count)
{
    struct Key {
        VpxCodec codec;
        int width, height, count;
        std::vector<VpxFrame> frames;
    };
    // The returned reference is good until a call with a new combination adds an entry, as growth
    // may move the stored clips. Copy the frames to keep them longer.
    static std::vector<Key> made;
    for (const Key& key : made)
        if (key.codec == codec && key.width == width && key.height == height && key.count == count)
            return key.frames;
    made.push_back({codec, width, height, count, qx::test::encodeVpxFrames(codec, width, height, count, 30)});
    return made.back().frames;
}

// Rate, scale and step affect only the container, not the cached frames, so cases that differ just
// in timing share one encode.
inline Bytes ivfClip(VpxCodec codec, int width, int height, int count, uint32_t rate = 30, uint32_t scale = 1,
                     uint64_t step = 1)
{
    return qx::test::writeIvf(codec == VpxCodec::Vp8 ? "VP80" : "VP90", static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height), rate, scale, clipFrames(codec, width, height, count),
                              step);
}

// Gives a clip with a 30 fps element and no changes yet; tests edit the fields before writing it
// out.
inline qx::test::WebmClip webmClip(VpxCodec codec, int width, int height, int count)
{
    qx::test::WebmClip clip;
    clip.videoCodecId = codec == VpxCodec::Vp8 ? "V_VP8" : "V_VP9";
    clip.width = static_cast<uint16_t>(width);
    clip.height = static_cast<uint16_t>(height);
    clip.frameRate = 30.0;
    clip.frames = clipFrames(codec, width, height, count);
    return clip;
}

// libvpx on its own: the pictures every frame up to n gives, the last kept.
class ReferenceDecoder {
public:
    explicit ReferenceDecoder(VpxCodec codec)
    {
        // One thread, with width and height left at 0 because the stream itself supplies them.
        vpx_codec_dec_cfg_t config{1, 0, 0};
        vpx_codec_dec_init(&m_codec, codec == VpxCodec::Vp8 ? vpx_codec_vp8_dx() : vpx_codec_vp9_dx(), &config, 0);
    }
    ~ReferenceDecoder() { vpx_codec_destroy(&m_codec); }
    // The destructor destroys the codec context, so a copy would destroy it a second time.
    ReferenceDecoder(const ReferenceDecoder&) = delete;
    ReferenceDecoder& operator=(const ReferenceDecoder&) = delete;

    // Feeds frames 0 to last inclusive, since a predicted frame needs the ones before it: last =
    // 27 decodes 28 frames. The index must lie within the list. The picture belongs to the decoder
    // and lasts until its next decode or its destruction; null means the last frame gave none.
    const vpx_image_t* decodeUpTo(const std::vector<VpxFrame>& frames, size_t last)
    {
        for (size_t i = 0; i <= last; ++i)
            vpx_codec_decode(&m_codec, frames[i].bytes.data(), static_cast<unsigned>(frames[i].bytes.size()), nullptr,
                             0);
        vpx_codec_iter_t iterator = nullptr;
        return vpx_codec_get_frame(&m_codec, &iterator);
    }

private:
    vpx_codec_ctx_t m_codec{};
};

// A GL context, a file system over a fresh "fsroot" and the fake clock at 0.
class MovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        std::filesystem::create_directories(m_dir.path() / "fsroot");
        ASSERT_TRUE(m_fs.initialize());
        // Set only after the assertion, which leaves SetUp on failure. TearDown runs even then,
        // and uses this flag and an empty m_previous to tell how far the set-up came.
        m_fsStarted = true;
        g_nowMs = 0;
        movieWin32_libvpx::setMillisecondClock(fakeNow);
    }

    void TearDown() override
    {
        // The movie goes first, while the file system is still running.
        RMovie::release();
        movieWin32_libvpx::setMillisecondClock(nullptr);
        if (m_fsStarted)
            m_fs.shutdown();
        // Leaves the temporary directory before m_dir is destroyed, which happens after TearDown.
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous);
        RKeepAliveList::textures().releaseIdle();
    }

    void put(const std::string& name, const Bytes& bytes) const
    {
        m_dir.write("fsroot/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // What the caller that starts a movie does, sound channel aside.
    static RMovie& start()
    {
        // Needs a successful open first, as the instance is dereferenced unchecked. A last frame
        // of -1 lies before frame 0, so the first advance can show frame 0.
        RMovie& movie = *RMovie::instance();
        movie.context->startMs = g_nowMs;
        movie.context->lastFrame = -1;
        movie.playing = 1;
        movie.finished = 0;
        movie.framesShown = 0;
        return movie;
    }

    // Overwrites the same clip.bin on each call and returns whether the movie opened.
    bool openBytes(const Bytes& bytes, uint32_t flags = 0) const
    {
        put("clip.bin", bytes);
        return RMovie::open(u"/clip.bin", flags);
    }

    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    RFileSystem m_fs;
    bool m_fsStarted = false;
};

}
