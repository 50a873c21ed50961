#include "tests/engine/movie/MovieTestSupport.h"

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "layout/LLayerBehavior_movieTexture.h"
#include "layout/LMovieFront.h"
#include "layout/LNodeBehavior.h"

using namespace movie_test;

namespace {

// The real player on a small clip: both kinds show its frame texture while
// it plays and end once it has stopped.
TEST_F(MovieTest, MovieTexturesFollowThePlayerUntilItStops)
{
    ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 4)));
    RMovie& movie = start();
    rs_ptr<LImageLayer> image = new LImageLayer(0, 0, nullptr);
    rs_ptr<RMeshNode> mesh = new RMeshNode();
    LLayerBehavior::link(new LLayerBehavior_movieTexture(image));
    LNodeBehavior::link(new LNodeBehavior_movieTexture(mesh));
    LMovieFront::setFullScreen(true);

    movie.advanceFrame();
    LNodeBehavior::stepAll();
    LLayerBehavior::stepAll();
    const rs_ptr<RTexture> frame = RMovie::getFrameTexture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(mesh->getTexture().get(), frame.get());
    EXPECT_EQ(image->sprite().texture.get(), frame.get());
    EXPECT_EQ(LLayerBehavior::count(), 1);
    EXPECT_EQ(LNodeBehavior::count(), 1);

    RMovie::stop();
    LNodeBehavior::stepAll();
    LLayerBehavior::stepAll();
    EXPECT_EQ(LLayerBehavior::count(), 0);
    EXPECT_EQ(LNodeBehavior::count(), 0);
    EXPECT_FALSE(LMovieFront::isFullScreen());
}

} // namespace
