#include "tests/engine/movie/MovieTestSupport.h"

#include "engine/movie/YuvRowConverters.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RPixelFormat.h"

#include <GL/glew.h>

#include <optional>

using namespace movie_test;

namespace {

// The rows of a texture's pixel image, width bytes of each.
Bytes textureRows(const RTexture& texture, uint32_t rowBytes, uint32_t rows)
{
    Bytes out;
    for (uint32_t r = 0; r < rows; ++r)
        out.insert(out.end(), texture.pixels() + r * texture.pitch(), texture.pixels() + r * texture.pitch() + rowBytes);
    return out;
}

Bytes planeRows(const uint8_t* plane, int32_t stride, uint32_t rowBytes, uint32_t rows)
{
    Bytes out;
    for (uint32_t r = 0; r < rows; ++r)
        out.insert(out.end(), plane + r * stride, plane + r * stride + rowBytes);
    return out;
}

// The shader path: a graphic context with its GLSL switch on.
class ShaderPath {
public:
    ShaderPath() { m_context.setGlslEnabled(true); }

private:
    RGraphicContext m_context;
};

}

// The rate is the time base's ticks a second over the first step between
// frames: at 1 s a 30 fps IVF shows frame 30.
TEST_F(MovieTest, IvfRateIsTheTimeBaseOverTheFrameStep)
{
    struct Case {
        uint32_t rate, scale;
        uint64_t step;
        int count;
        uint32_t framesPerSecond;
    };
    const Case cases[] = {
        {30, 1, 1, 40, 30},       // frames counted 0, 1, 2, ...
        {1000, 1, 33, 40, 30},    // the usual encoder's millisecond stamps
        {90000, 1, 3000, 40, 30}, // a 90 kHz base
        {60, 2, 1, 40, 30},
        {30, 0, 1, 40, 30},       // no scale: the rate field as it is
        {1000, 1, 33, 1, 1000},   // one frame: the rate field as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.scale << " step " << c.step << ", " << c.count);
        ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, c.count, c.rate, c.scale, c.step)));
        RMovie& movie = start();
        EXPECT_EQ(movie.context->frameRate, c.framesPerSecond);
        if (c.count == 40) {
            movie.advanceFrame();
            EXPECT_EQ(movie.context->lastFrame, 0);
            g_nowMs = 1000;
            movie.advanceFrame();
            EXPECT_EQ(movie.context->lastFrame, 30);
            EXPECT_EQ(movie.context->frameCount, 40u);
            EXPECT_EQ(movie.width, 32u);
        }
        RMovie::release();
        g_nowMs = 0;
    }
}

// The frame rate of a WebM: its element, else the frame count over the
// duration to the nearest integer; with neither the movie does not open.
TEST_F(MovieTest, WebmFrameRateFromElementOrDuration)
{
    struct Case {
        std::optional<double> frameRate;
        std::optional<double> durationMs;
        int frames;
        bool opens;
        uint32_t rate;
    };
    const Case cases[] = {
        {25.0, 10000.0, 30, true, 25},
        {29.97, std::nullopt, 30, true, 29},
        {std::nullopt, 10000.0, 300, true, 30},
        {std::nullopt, 10020.0, 300, true, 30},
        {std::nullopt, 4000.0, 30, true, 8},
        {std::nullopt, std::nullopt, 30, false, 0},
        {0.0, 0.0, 30, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, rate " << c.frameRate.value_or(-1) << ", duration "
                                        << c.durationMs.value_or(-1));
        qx::test::WebmClip clip = webmClip(VpxCodec::Vp8, 16, 16, c.frames);
        clip.frameRate = c.frameRate;
        clip.durationMs = c.durationMs;
        ASSERT_EQ(openBytes(qx::test::writeWebm(clip)), c.opens);
        if (!c.opens) {
            EXPECT_EQ(RMovie::instance(), nullptr);
            continue;
        }
        EXPECT_EQ(RMovie::instance()->context->frameRate, c.rate);
        EXPECT_EQ(RMovie::instance()->context->frameCount, static_cast<uint32_t>(c.frames));
        EXPECT_EQ(RMovie::instance()->context->container, movieWin32_libvpx::CONTAINER_WEBM);
        RMovie::release();
    }
}

// A WebM without a frame rate, 300 frames over 10 s, indexes every frame
// with its key block, shows frame 30 at 1 s and ends after its last frame.
TEST_F(MovieTest, WebmWithoutRatePlaysAtItsComputedRate)
{
    qx::test::WebmClip clip = webmClip(VpxCodec::Vp8, 16, 16, 300);
    clip.frameRate.reset();
    clip.durationMs = 10000.0;
    ASSERT_TRUE(openBytes(qx::test::writeWebm(clip)));
    RMovie& movie = start();
    // Each entry names the entry where the last key block began.
    uint32_t key = 0;
    ASSERT_EQ(movie.context->index.size(), clip.frames.size());
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        key = clip.frames[i].key ? static_cast<uint32_t>(i) : key;
        ASSERT_EQ(movie.context->index[i].keyFrameIndex, key) << i;
        ASSERT_EQ(movie.context->index[i].size, clip.frames[i].bytes.size()) << i;
    }
    EXPECT_GT(key, 0u) << "the clip has more than one key frame";
    g_nowMs = 1000;
    movie.advanceFrame();
    EXPECT_EQ(movie.context->lastFrame, 30);
    g_nowMs = 9990;
    movie.advanceFrame();
    EXPECT_EQ(movie.context->lastFrame, 299);
    g_nowMs = 10000;
    movie.advanceFrame();
    EXPECT_TRUE(movie.ending);
    EXPECT_TRUE(movie.finished);
}

// Shader path, at a low draw rate: every frame up to the target is decoded
// (a picture made from the key frame and the target alone differs), and
// the Y texture holds the target's Y plane and the U/V texture its chroma
// interleaved. The GL copy follows on upload.
TEST_F(MovieTest, ShaderPathTexturesHoldTheDecodedPlanes)
{
    // An odd size keeps its last chroma column and row.
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{48, 32}, Size{21, 11}})
        for (VpxCodec codec : {VpxCodec::Vp8, VpxCodec::Vp9}) {
            SCOPED_TRACE(testing::Message() << (codec == VpxCodec::Vp8 ? "VP8 " : "VP9 ") << size.width << "x"
                                            << size.height);
            const auto w = static_cast<uint32_t>(size.width);
            const auto h = static_cast<uint32_t>(size.height);
            const uint32_t chromaW = (w + 1) / 2;
            const uint32_t chromaH = (h + 1) / 2;
            ShaderPath shaders;
            const std::vector<VpxFrame>& frames = clipFrames(codec, size.width, size.height, 40);
            ASSERT_TRUE(openBytes(ivfClip(codec, size.width, size.height, 40)));
            RMovie& movie = start();
            ASSERT_TRUE(movie.uvTexture);
            EXPECT_EQ(movie.frameTexture->format(), RPixelFormat::L8);
            EXPECT_EQ(movie.uvTexture->format(), RPixelFormat::LA88);
            EXPECT_EQ(movie.uvTexture->imageWidth(), chromaW);
            EXPECT_EQ(movie.uvTexture->imageHeight(), chromaH);
            EXPECT_EQ(movie.frameTexture->pixels()[0], 16);
            EXPECT_EQ(movie.uvTexture->pixels()[0], 128);
            movie.advanceFrame();
            g_nowMs = 900;
            movie.advanceFrame();
            ASSERT_EQ(movie.context->lastFrame, 27);

            ReferenceDecoder reference(codec);
            const vpx_image_t* picture = reference.decodeUpTo(frames, 27);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(textureRows(*movie.frameTexture, w, h), planeRows(picture->planes[0], picture->stride[0], w, h));
            Bytes interleaved;
            for (uint32_t r = 0; r < chromaH; ++r)
                for (uint32_t i = 0; i < chromaW; ++i) {
                    interleaved.push_back(picture->planes[1][r * picture->stride[1] + i]);
                    interleaved.push_back(picture->planes[2][r * picture->stride[2] + i]);
                }
            EXPECT_EQ(textureRows(*movie.uvTexture, 2 * chromaW, chromaH), interleaved);

            ReferenceDecoder skipping(codec);
            std::vector<VpxFrame> keyAndTarget{frames[0], frames[27]};
            // VP9 gives no picture at all for a frame whose references are missing.
            const vpx_image_t* skipped = skipping.decodeUpTo(keyAndTarget, 1);
            if (skipped) {
                EXPECT_NE(planeRows(skipped->planes[0], skipped->stride[0], w, h),
                          planeRows(picture->planes[0], picture->stride[0], w, h));
            }

            EXPECT_TRUE(movie.frameTexture->isDirty());
            ASSERT_TRUE(movie.frameTexture->upload());
            EXPECT_EQ(
                qx::test::GlTestContext::readTexture(movie.frameTexture->glName(), GL_LUMINANCE, GL_UNSIGNED_BYTE),
                planeRows(picture->planes[0], picture->stride[0], w, h));
            RMovie::release();
            g_nowMs = 0;
        }
}

// CPU path: a width that is no multiple of 8 converts into the 32-bit
// texture exactly as the scalar rule converts the decoder's picture.
TEST_F(MovieTest, ColourPathConvertsThePicture)
{
    const std::vector<VpxFrame>& frames = clipFrames(VpxCodec::Vp8, 36, 22, 10);
    ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 36, 22, 10)));
    RMovie& movie = start();
    EXPECT_FALSE(movie.uvTexture);
    EXPECT_EQ(movie.frameTexture->format(), RPixelFormat::BGRA8888);
    g_nowMs = 200;
    movie.advanceFrame();
    ASSERT_EQ(movie.context->lastFrame, 6);

    ReferenceDecoder reference(VpxCodec::Vp8);
    const vpx_image_t* picture = reference.decodeUpTo(frames, 6);
    ASSERT_NE(picture, nullptr);
    Bytes expected(36 * 22 * 4);
    for (uint32_t r = 0; r < 22; ++r)
        movieWin32_libvpx::yuvPixelsToBgra(picture->planes[0] + r * picture->stride[0],
                                           picture->planes[1] + r / 2 * picture->stride[1],
                                           picture->planes[2] + r / 2 * picture->stride[2], &expected[r * 36 * 4], 0, 36);
    EXPECT_EQ(textureRows(*movie.frameTexture, 36 * 4, 22), expected);
}

// A picture larger than the container says is clipped to the textures on
// both paths (ASan shows any write past them).
TEST_F(MovieTest, LargerPictureIsClippedToTheTextures)
{
    const std::vector<VpxFrame>& frames = clipFrames(VpxCodec::Vp8, 64, 48, 4);
    const Bytes file = qx::test::writeIvf("VP80", 20, 10, 30, 1, frames);
    for (bool shaders : {false, true}) {
        SCOPED_TRACE(shaders);
        std::optional<ShaderPath> path;
        if (shaders)
            path.emplace();
        ASSERT_TRUE(openBytes(file));
        RMovie& movie = start();
        g_nowMs = 100;
        movie.advanceFrame();
        EXPECT_EQ(movie.context->lastFrame, 3);
        EXPECT_EQ(movie.frameTexture->imageWidth(), 20);
        ReferenceDecoder reference(VpxCodec::Vp8);
        const vpx_image_t* picture = reference.decodeUpTo(frames, 3);
        if (shaders) {
            EXPECT_EQ(textureRows(*movie.frameTexture, 20, 10), planeRows(picture->planes[0], picture->stride[0], 20, 10));
        }
        RMovie::release();
        g_nowMs = 0;
    }
}
