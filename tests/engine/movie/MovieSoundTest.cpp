/*
 * Checks the sound of a WebM movie from its packets to the mixer. A short stereo tone is encoded
 * once and muxed into a small VP8 clip, and the tests vary the codec private data that goes with
 * it. One test compares the movie's decoded PCM with vorbisfile's output for the same packets, one
 * feeds malformed private data and expects a silent movie that still plays, and one plays the
 * sound through a loopback device and stops it. The movie is a single shared instance, so a test
 * has to release it before opening the next clip.
 */
#include "tests/engine/movie/MovieTestSupport.h"

#include "engine/movie/WebmVorbisTrack.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/VorbisFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace movie_test;

namespace {

constexpr long kRate = 22050;
constexpr int kChannels = 2;

// Half a second of sound, 11025 frames, encoded on the first call and shared afterwards. Left and
// right carry different tones and amplitudes, so swapped or merged channels would show up in the
// comparison.
const qx::test::VorbisPackets& vorbisPackets()
{
    static const qx::test::VorbisPackets packets = [] {
        std::vector<int16_t> pcm;
        for (int i = 0; i < kRate / 2; ++i) {
            pcm.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
            pcm.push_back(static_cast<int16_t>(6000 * std::sin(i * 0.031)));
        }
        return qx::test::encodeVorbisPackets(pcm, kChannels, kRate);
    }();
    return packets;
}

// vorbisfile's decode, rounded as the engine rounds.
std::vector<int16_t> referenceDecode(const Bytes& ogg)
{
    qx::test::VorbisFileReader reader(ogg);
    std::vector<int16_t> out;
    if (!reader.isOpen())
        return out;
    float** pcm = nullptr;
    int section = 0;
    long n;
    // ov_read_float returns frames per channel, 0 at the end and a negative value on an error, so
    // both end the loop. Its output is planar, one array per channel, and is interleaved here.
    // Rounding is floor(x * 32767 + 0.5): 0.5 becomes 16384, and 1.5 is clamped to 32767.
    while ((n = ov_read_float(&reader.file(), &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < kChannels; ++c)
                out.push_back(static_cast<int16_t>(std::clamp(std::floor(pcm[c][i] * 32767.0 + 0.5), -32768.0, 32767.0)));
    return out;
}

// The audio packets stay valid whatever is passed in; only the private data differs, so a silent
// movie can be put down to the headers alone.
qx::test::WebmClip clipWithPrivate(const Bytes& codecPrivate)
{
    qx::test::WebmClip clip = webmClip(VpxCodec::Vp8, 16, 16, 10);
    qx::test::setVorbisTrack(clip, vorbisPackets(), kRate, kChannels);
    clip.audioPrivate = codecPrivate;
    return clip;
}

}

// The movie's sound is the track decoded in full: the samples vorbisfile
// gives for the same packets in an Ogg file. The movie's packets carry no
// granule positions, so its decode keeps the encoder's padding of the last
// block past the stream's stated end.
TEST_F(MovieTest, SoundEqualsTheReferenceDecode)
{
    const std::vector<int16_t> reference = referenceDecode(qx::test::writeOggVorbis(vorbisPackets()));
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(openBytes(qx::test::writeWebm(clipWithPrivate(qx::test::xiphLacedHeaders(vorbisPackets())))));
    const RMovie& movie = *RMovie::instance();
    ASSERT_TRUE(movie.context->sound);
    const RSoundDesc& desc = movie.context->sound->desc();
    EXPECT_EQ(desc.codec, SOUND_CODEC_PCM16);
    EXPECT_EQ(desc.channels, kChannels);
    EXPECT_EQ(desc.sampleRate, static_cast<uint32_t>(kRate));
    // The sound refers to the very file object the movie holds, not to a second one.
    EXPECT_EQ(desc.source.get(), movie.context->file.get());
    const size_t samples = static_cast<size_t>(desc.frameCount) * kChannels;
    ASSERT_GE(samples, reference.size());
    // The surplus may be at most 2048 frames, which is 4096 interleaved samples. A larger one
    // would mean extra audio rather than block padding.
    EXPECT_LE(samples - reference.size(), size_t(2048) * kChannels);
    std::vector<int16_t> decoded(samples);
    std::memcpy(decoded.data(), desc.data->data(), samples * sizeof(int16_t));
    // Cuts the padding off so that the comparison covers just the samples both decodes have.
    decoded.resize(reference.size());
    EXPECT_TRUE(decoded == reference);
}

// Private data that is not three Xiph-laced Vorbis headers leaves the movie
// silent, and it still plays.
TEST_F(MovieTest, BadVorbisPrivateDataPlaysSilent)
{
    // The layout is the packet count less one (2), the Xiph-laced sizes of the first two headers,
    // then the three headers. The setup size is not stored; it is whatever remains. While the
    // comment size fits one lacing byte, offset 3 is the first byte of the identification header.
    const Bytes good = qx::test::xiphLacedHeaders(vorbisPackets());
    auto with = [&](size_t at, uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A lacing byte of 255 means the size continues in the next byte: 255, 255, 200 claims 710
    // bytes where three follow, and a lone 255 at the end leaves the size unfinished. The setup
    // case keeps only the first three bytes of that header.
    const Case cases[] = {
        {"count 1", with(0, 1)},
        {"identification of 31", with(1, 31)},
        {"comment size past the end", Bytes{2, 30, 255, 255, 200, 1, 'v', 'o'}},
        {"lacing cut off", Bytes{2, 30, 255}},
        {"comment too short", Bytes{2, 30, 6}},
        {"identification type", with(3, 0x02)},
        {"setup too short", Bytes(good.begin(), good.end() - static_cast<long>(vorbisPackets().headers[2].size()) + 3)},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        movieWin32_libvpx::VorbisHeaders headers;
        EXPECT_FALSE(movieWin32_libvpx::splitVorbisPrivateData(c.bytes, headers));
        ASSERT_TRUE(openBytes(qx::test::writeWebm(clipWithPrivate(c.bytes))));
        RMovie& movie = start();
        EXPECT_FALSE(movie.context->sound);
        g_nowMs = 100;
        movie.advanceFrame();
        // 100 ms at 30 frames a second is frame 3, so the picture follows the clock without any
        // sound.
        EXPECT_EQ(movie.context->lastFrame, 3);
        RMovie::release();
        g_nowMs = 0;
    }
    movieWin32_libvpx::VorbisHeaders headers;
    ASSERT_TRUE(movieWin32_libvpx::splitVorbisPrivateData(good, headers));
    EXPECT_EQ(headers.identification.size(), 30u);
    EXPECT_EQ(headers.comment.size(), vorbisPackets().headers[1].size());
    EXPECT_EQ(headers.setup.size(), vorbisPackets().headers[2].size());
}

// A skip while the movie's sound plays on a channel (rendered by the
// loopback device) fades the sound out over 100 ms.
TEST_F(MovieTest, SkipFadesTheSoundAndFinishes)
{
    RSoundManager manager;
    std::unique_ptr<qx::audio::AudioDevice> loopback = qx::audio::AudioDevice::openLoopback(48000);
    ASSERT_TRUE(loopback);
    // The reference is taken before the pointer moves into the manager, because the test still has
    // to render from the device itself.
    qx::audio::AudioDevice& device = *loopback;
    manager.initialize(std::move(loopback));
    ASSERT_TRUE(openBytes(qx::test::writeWebm(clipWithPrivate(qx::test::xiphLacedHeaders(vorbisPackets())))));
    RMovie& movie = start();
    ASSERT_TRUE(manager.playOnChannel(0, movie.context->sound, false, 1.0f));
    // start() leaves the channel alone, so the test links the movie to channel 0 here; stopSound()
    // then acts on that channel.
    movie.context->soundChannel = 0;
    movie.advanceFrame();
    // 4800 stereo frames at 48000 Hz are 100 ms of output.
    std::vector<float> mix(2 * 4800);
    device.render(mix.data(), 4800);
    EXPECT_GT(*std::max_element(mix.begin(), mix.end()), 0.05f) << "the sound plays";
    EXPECT_FALSE(manager.channel(0)->isFading());
    RMovie::stopSound();
    EXPECT_FALSE(movie.playing);
    EXPECT_TRUE(movie.finished);
    // The movie counts as finished at once, while the channel has only begun its fade.
    EXPECT_TRUE(manager.channel(0)->isFading());
    // Releases the movie while the manager still exists; the release in TearDown runs after this
    // test's locals are gone.
    RMovie::release();
}
