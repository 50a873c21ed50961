/*
 * Plays a VP8 or VP9 movie from memory: it loads the whole file, indexes its frames and decodes
 * them into textures as the millisecond clock advances. createContext must come first, since open,
 * update and stop use movie.context unchecked. open fills the context from an IVF or a WebM file,
 * and update turns the elapsed time into a frame number and brings the decoder up to it. stop
 * gives up the decoder and the textures, while the rest of the context stays until destroyContext.
 */
#include "engine/movie/PlayerContext.h"

#include "engine/core/RSystem.h"
#include "engine/fs/RFile.h"
#include "engine/movie/IvfReader.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "engine/movie/WebmDocument.h"
#include "engine/movie/WebmVorbisTrack.h"
#include "engine/render/RShader.h"

#include <vpx/vp8dx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace movieWin32_libvpx {

namespace {

constexpr uint32_t kFileMode = 0xCFFF0001u;
constexpr int32_t kFileHeap = 1;
constexpr RTextureFormat kColourFormat = 0;
constexpr RTextureFormat kLuminanceFormat = 5;
constexpr RTextureFormat kLuminanceAlphaFormat = 7;
// Black in video-range YUV is luma 16 with both chroma values at 128. Planes filled with zeros
// would show green until the first picture is uploaded.
constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kNeutralChroma = 128;

rs_ptr<RMemBlock> readWholeFile(const std::u16string& path)
{
    RFile file;
    // The block's size is passed as an int32_t, so a larger file is refused before the cast could
    // cut it.
    if (!file.reopen(path, kFileMode) || file.size() > static_cast<uint64_t>(INT32_MAX))
        return {};
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(kFileHeap, static_cast<int32_t>(file.size()), 16);
    if (!block || !file.read(block->data(), file.size(), 0, 0))
        return {};
    return block;
}

// Takes the character, not the number: '8' or '9'. Any other value gives null, which initDecoder
// turns into a failed open.
vpx_codec_iface_t* interfaceFor(uint8_t codecDigit)
{
    if (codecDigit == '8')
        return vpx_codec_vp8_dx();
    if (codecDigit == '9')
        return vpx_codec_vp9_dx();
    return nullptr;
}

bool initDecoder(PlayerContext& context, vpx_codec_iface_t* decoderInterface)
{
    if (!decoderInterface)
        return false;
    context.decoderInterface = decoderInterface;
    return vpx_codec_dec_init(&context.codec, decoderInterface, &context.decoderConfig, 0) == VPX_CODEC_OK;
}

bool openIvf(RMovie& movie, const IvfHeader& header)
{
    PlayerContext& context = *movie.context;
    context.container = CONTAINER_IVF;
    context.frameRate = header.frameRate;
    context.frameCount = header.frameCount;
    movie.width = header.width;
    movie.height = header.height;
    if (!initDecoder(context, interfaceFor(header.codecDigit)))
        return false;
    context.index = indexIvfFrames(context.file->data(), static_cast<size_t>(context.file->size()));
    return true;
}

bool openWebmVideo(RMovie& movie, const WebmDocument& document, const WebmTrack& track)
{
    PlayerContext& context = *movie.context;
    if (track.codecId != "V_VP8" && track.codecId != "V_VP9")
        return false;
    if (!initDecoder(context, track.codecId == "V_VP8" ? vpx_codec_vp8_dx() : vpx_codec_vp9_dx()))
        return false;
    // The fraction is dropped, so a track rate of 0.5 becomes 0 and the duration decides further
    // down.
    context.frameRate = static_cast<uint32_t>(std::clamp(track.frameRate, 0.0, double(UINT32_MAX)));
    movie.width = static_cast<uint32_t>(std::min<uint64_t>(track.width, UINT16_MAX));
    movie.height = static_cast<uint32_t>(std::min<uint64_t>(track.height, UINT16_MAX));
    uint32_t keyFrameIndex = 0;
    for (const WebmBlock* block : document.blocksOf(track.number)) {
        // The index size before the push is the entry where this key block begins. Blocks of 1
        // frame (key), 2 frames and 1 frame (key) give the entries the key indices 0, 0, 0 and 3.
        if (block->key)
            keyFrameIndex = static_cast<uint32_t>(context.index.size());
        for (const WebmFrame& frame : block->frames)
            context.index.push_back({frame.offset, frame.size, keyFrameIndex});
        context.frameCount += static_cast<uint32_t>(block->frames.size());
    }
    if (context.frameRate == 0 && document.durationNs && *document.durationNs > 0.0) {
        // The duration is in nanoseconds: 300 frames over 10e9 give 30 frames a second.
        const double rate = std::round(context.frameCount / (*document.durationNs / 1e9));
        context.frameRate = static_cast<uint32_t>(std::clamp(rate, 0.0, double(UINT32_MAX)));
    }
    return true;
}

bool openWebm(RMovie& movie)
{
    PlayerContext& context = *movie.context;
    context.container = CONTAINER_WEBM;
    WebmDocument document;
    const WebmDocument::Result result = parseWebm(context.file, document);
    if (result == WebmDocument::Result::LoadFailed)
        std::fputs("\nWebM Segment::Load() failed.", stdout);
    if (result != WebmDocument::Result::Parsed)
        return false;
    bool haveVideo = false;
    // Only the first video track is opened, and its failure fails the movie. Audio is optional: a
    // track that yields no sound leaves the place free for the next audio track.
    for (const WebmTrack& track : document.tracks) {
        if (track.video && !haveVideo) {
            if (!openWebmVideo(movie, document, track))
                return false;
            haveVideo = true;
        } else if (track.audio && !context.sound) {
            context.sound = decodeVorbisTrack(context.file, document, track);
        }
    }
    return true;
}

// The fill gives the texture defined contents to show before the first decoded picture arrives.
bool makeTexture(rs_ptr<RTexture>& texture, uint32_t width, uint32_t height, RTextureFormat format, uint8_t fill)
{
    texture = rs_ptr<RTexture>(new RTexture());
    if (!texture->create(static_cast<int32_t>(width), static_cast<int32_t>(height), format, true))
        return false;
    texture->beginPixelWrite();
    std::memset(texture->pixels(), fill, texture->dataSize());
    texture->endPixelWrite();
    return true;
}

bool makeTextures(RMovie& movie)
{
    PlayerContext& context = *movie.context;
    // With GLSL shaders a shader turns the planes into colour.
    if (RShader::isAvailable()) {
        if (!makeTexture(movie.frameTexture, movie.width, movie.height, kLuminanceFormat, kBlackLuma)
            || !makeTexture(movie.uvTexture, (movie.width + 1) / 2, (movie.height + 1) / 2, kLuminanceAlphaFormat,
                            kNeutralChroma))
            return false;
        context.upload = uploadYuvPlanes;
    } else {
        if (!makeTexture(movie.frameTexture, movie.width, movie.height, kColourFormat, 0))
            return false;
        // The row routine is chosen from the format the texture reports after its creation and
        // from the processor's SSSE3 support.
        context.upload = chooseRowUpload(movie.frameTexture->format(), RSystem::cpuFeatures().ssse3);
    }
    // The context holds its own references, so stop has to release both sets. In the colour path
    // this function makes no uvTexture.
    context.frameTexture = movie.frameTexture;
    context.uvTexture = movie.uvTexture;
    return true;
}

}

void createContext(RMovie& movie)
{
    movie.context = std::make_unique<PlayerContext>();
}

// The IVF check runs first because it needs only the header bytes; whatever fails it is tried as
// WebM. On false the context may be partly filled, and destroyContext clears it up.
bool open(RMovie& movie)
{
    PlayerContext& context = *movie.context;
    context.state = 1;
    // A width and height of 0 mean unknown to libvpx, which then takes the size from the stream.
    context.decoderConfig = vpx_codec_dec_cfg_t{PlayerContext::kDecoderThreads, 0, 0};
    context.file = readWholeFile(movie.path);
    if (!context.file)
        return false;
    IvfHeader header;
    const bool opened = readIvfHeader(context.file->data(), static_cast<size_t>(context.file->size()), header)
                            ? openIvf(movie, header)
                            : openWebm(movie);
    // Without a rate the clock never reaches a frame, so the movie would never end.
    if (!opened || context.frameRate == 0)
        return false;
    return makeTextures(movie);
}

// Returns false once the clock has passed the last frame. At 30 frames a second, 1500 ms after
// startMs gives frame 45; if frame 42 was the last, 43, 44 and 45 are decoded and one picture is
// uploaded.
bool update(RMovie& movie)
{
    PlayerContext& context = *movie.context;
    const uint32_t now = movieMilliseconds();
    // While paused the time stands at pauseMs, so the target frame does not move.
    const uint32_t t = movie.paused ? context.pauseMs : now;
    // The subtraction is unsigned and stays right when the millisecond counter wraps past zero
    // between the two values.
    const float seconds = static_cast<float>(t - context.startMs) / 1000.0f;
    const float target = static_cast<float>(context.frameRate) * seconds;
    // This test must come before the cast and the loop: it keeps targetFrame inside the index, and
    // it ends a movie with an empty index at once.
    if (target >= static_cast<float>(context.index.size()))
        return false;
    const int32_t targetFrame = static_cast<int32_t>(target);
    if (targetFrame == context.lastFrame)
        return true;
    // Every frame is decoded, as each depends on those before it; only the
    // last is shown.
    const uint8_t* data = context.file->data();
    for (int32_t i = context.lastFrame + 1; i <= targetFrame; ++i) {
        const MovieFrameEntry& entry = context.index[static_cast<size_t>(i)];
        vpx_codec_decode(&context.codec, data + entry.offset, entry.size, nullptr, 0);
    }
    context.lastFrame = targetFrame;
    vpx_codec_iter_t iterator = nullptr;
    // The picture belongs to the decoder and is valid only until the next decode, so it is
    // uploaded right away. When the decoder has none, the texture keeps the previous picture.
    const vpx_image_t* picture = vpx_codec_get_frame(&context.codec, &iterator);
    if (picture && context.upload && context.frameTexture)
        context.upload(*picture, *context.frameTexture, context.uvTexture.get());
    return true;
}

void stop(RMovie& movie)
{
    PlayerContext& context = *movie.context;
    vpx_codec_destroy(&context.codec);
    context.frameTexture.reset();
    context.uvTexture.reset();
    movie.frameTexture.reset();
    movie.uvTexture.reset();
}

void destroyContext(RMovie& movie)
{
    // Without a context there is nothing to release, so a repeated call does nothing.
    if (!movie.context)
        return;
    // A movie released without a stop (a failed open) still holds its
    // decoder; the rest goes with the context.
    vpx_codec_destroy(&movie.context->codec);
    movie.context.reset();
}

}
