/*
 * Starts movies through the game's front end and checks where the picture and the sound end up.
 * The clips are encoded on the spot and put into a temporary data tree, so a test decides whether
 * a movie can be opened at all. A movie goes to the given layer, else to the given node, else to a
 * full-screen layer, and the counts of attached behaviors tell which. Movie, behaviors, save flags
 * and sound are global state that the fixture clears.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameSound.h"
#include "game/app/SystemSaveData.h"
#include "layout/LImageLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LMovieFront.h"
#include "layout/LMovieUtil.h"
#include "layout/LNodeBehavior.h"
#include "platform/audio/AudioDevice.h"
#include "tests/engine/movie/MovieTestSupport.h"
#include "tests/support/VorbisEncoder.h"
#include "tools/sound/WaveWriter.h"

using namespace movie_test;

namespace {

constexpr uint32_t kRate = 48000;
constexpr int32_t kEndingFlag = 1;
const char* const kEndingPath = "spec_win/movie/ending.webm";

// VP8 with a Vorbis track, as the game's movies are.
Bytes clipWithSound(int width, int height)
{
    qx::test::WebmClip clip = webmClip(VpxCodec::Vp8, width, height, 4);
    // 8000 samples at 8000 Hz in one channel make one second of sound with a constant value.
    qx::test::setVorbisTrack(clip, qx::test::encodeVorbisPackets(std::vector<int16_t>(8000, 100), 1, 8000), 8000, 1);
    return qx::test::writeWebm(clip);
}

// The movie player over a fresh data tree, the sound manager on a loopback
// device and the sound front-end, which installs the game's movie service.
class GameMovieFrontTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The manager comes before the front-end, and TearDown takes them down the other way
        // round.
        m_manager = std::make_unique<RSoundManager>();
        auto loopback = qx::audio::AudioDevice::openLoopback(kRate);
        ASSERT_TRUE(loopback);
        m_manager->initialize(std::move(loopback));
        GameSound::initialize();
        // The flags are static, so an ending flag set by an earlier test would still be seen.
        SystemSaveData::reset();
    }
    void TearDown() override
    {
        // What is attached goes first, then the movie, which plays on a channel of the manager,
        // and the manager last. This also runs after SetUp returned early, when m_manager is still
        // null.
        LLayerBehavior::deleteAll();
        LNodeBehavior::deleteAll();
        LMovieFront::setFullScreen(false);
        RMovie::stop();
        GameSound::terminate();
        m_manager.reset();
        MovieTest::TearDown();
    }

    static int32_t attached() { return LLayerBehavior::count() + LNodeBehavior::count(); }

    std::unique_ptr<RSoundManager> m_manager;
};

TEST_F(GameMovieFrontTest, TheEndingMovieSetsItsFlagEvenWhenItDoesNotOpen)
{
    EXPECT_FALSE(SystemSaveData::getFlag(kEndingFlag));
    // No clip has been put into the tree, so opening fails; the flag is set all the same.
    EXPECT_FALSE(LMovieUtil::playMovieById(nullptr, nullptr, false, LMovieUtil::kEndingMovie));
    EXPECT_TRUE(SystemSaveData::getFlag(kEndingFlag));
    EXPECT_TRUE(SystemSaveData::isFlagNew(kEndingFlag));
    EXPECT_EQ(attached(), 0);
    EXPECT_FALSE(RMovie::instance());
}

TEST_F(GameMovieFrontTest, IdsWithoutAPlayableRowAttachNothing)
{
    // The ending movie is there and could play, so the flag staying unset shows that none of the
    // ids below reached it.
    put(kEndingPath, clipWithSound(64, 36));
    // Rows 0 and 16 have no path; 17 and -1 lie outside the table; row 1's
    // file is missing, and bytes that are no movie do not open.
    put("spec_win/movie/renika_tutorial01_c.webm", Bytes(64, 7));
    for (int32_t id : {0, 16, 17, -1, 1, 2}) {
        EXPECT_FALSE(LMovieUtil::playMovieById(nullptr, nullptr, false, id)) << id;
        EXPECT_EQ(attached(), 0) << id;
    }
    EXPECT_FALSE(SystemSaveData::getFlag(kEndingFlag));
}

TEST_F(GameMovieFrontTest, WithoutLayerOrNodeAFullScreenLayerShowsTheMovie)
{
    put(kEndingPath, clipWithSound(64, 36));
    ASSERT_TRUE(LMovieUtil::playMovieById(nullptr, nullptr, false, LMovieUtil::kEndingMovie));
    ASSERT_TRUE(RMovie::instance());
    EXPECT_TRUE(RMovie::instance()->playing);
    EXPECT_FALSE(RMovie::instance()->confirmSkip);
    EXPECT_TRUE(LMovieFront::isFullScreen());
    ASSERT_EQ(LLayerBehavior::count(), 1);
    EXPECT_EQ(LNodeBehavior::count(), 0);
    // The behavior holds its layer weakly, so the locked pointer is kept for as long as the layer
    // is examined.
    const rs_ptr<LLayer> layer = LLayerBehavior::head()->layer().lock();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isVisible());
    // The 64 by 36 picture is stretched to the 1280 by 720 screen, a factor of 20 both ways.
    EXPECT_FLOAT_EQ(layer->getWorldScaleX(), 1280.0f / 64.0f);
    EXPECT_FLOAT_EQ(layer->getWorldScaleY(), 720.0f / 36.0f);
}

TEST_F(GameMovieFrontTest, TheSoundTakesTheFirstFreeChannelAtTheMovieVolume)
{
    put(kEndingPath, clipWithSound(32, 32));
    GameSound::setVolume(GameSound::kMovie, 0.5f);
    GameSound::setVolume(GameSound::kMaster, 0.8f);
    // One second of tone keeps channels 0 and 1 occupied, which leaves channel 2 as the first free
    // one for the movie.
    rs_ptr<RSoundData> busy = new RSoundData();
    const std::vector<uint8_t> wave =
        qx::tools::WaveWriter::pcm16Wave(1, kRate, qx::tools::sineWave(kRate, 1, 1000.0, kRate, 0.5));
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(wave.size()), 4);
    std::memcpy(block->data(), wave.data(), wave.size());
    ASSERT_TRUE(busy->loadFromMemory(block, 0));
    ASSERT_TRUE(m_manager->playOnChannel(0, busy, true, 1.0f));
    ASSERT_TRUE(m_manager->playOnChannel(1, busy, true, 1.0f));

    rs_ptr<RMeshNode> mesh = new RMeshNode();
    ASSERT_TRUE(LMovieUtil::playMovieById(nullptr, mesh, false, LMovieUtil::kEndingMovie));
    EXPECT_EQ(LNodeBehavior::count(), 1);
    EXPECT_EQ(LLayerBehavior::count(), 0);
    EXPECT_FALSE(LMovieFront::isFullScreen());
    const RMovie& movie = *RMovie::instance();
    ASSERT_TRUE(movie.context->sound);
    EXPECT_EQ(movie.context->soundChannel, 2);
    RSoundChannel* channel = m_manager->channel(2);
    EXPECT_EQ(channel->sound().get(), movie.context->sound.get());
    // The movie volume is multiplied by the master volume: 0.5 * 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(channel->volume(), 0.5f * 0.8f);

    // With a layer given, that layer gets the frames.
    rs_ptr<LImageLayer> image = new LImageLayer(0, 0, nullptr);
    ASSERT_TRUE(LMovieUtil::playMovie(image, nullptr, 1.0f, true, u"/spec_win/movie/ending.webm"));
    // The instance is asked for again, since the reference taken above belongs to the movie
    // started before.
    EXPECT_TRUE(RMovie::instance()->confirmSkip) << "the caller's flag reaches the player";
    EXPECT_EQ(LLayerBehavior::count(), 1);
    EXPECT_EQ(LLayerBehavior::head()->layer().lock().get(), image.get());
}

}
