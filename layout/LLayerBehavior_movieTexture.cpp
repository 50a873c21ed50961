/*
 * Copies the current movie picture to an image layer on each step, either as two planes joined by
 * the sprite or as one ready texture, until the movie stops playing.
 */
#include "layout/LLayerBehavior_movieTexture.h"

#include "engine/movie/RMovie.h"
#include "engine/render/RGraphicContext.h"
#include "layout/LMovieFront.h"

namespace {

// The sprite mode that joins a luminance plane and a U/V plane.
constexpr int32_t kTwoPlaneMode = 10;

} // namespace

// The base holds the layer weakly; m_image is a counted reference that keeps it alive as long as
// the behaviour exists.
LLayerBehavior_movieTexture::LLayerBehavior_movieTexture(const rs_ptr<LImageLayer>& layer)
    : LLayerBehavior(rs_ptr<LLayer>(layer.get())), m_image(layer)
{
}

LLayerBehavior_movieTexture::~LLayerBehavior_movieTexture()
{
    LMovieFront::setFullScreen(false);
}

int32_t LLayerBehavior_movieTexture::step(const rs_ptr<LLayer>&)
{
    const RMovie* movie = RMovie::instance();
    if (!movie || !movie->playing)
        return 1;
    const RGraphicContext* context = RGraphicContext::instance();
    const bool twoPlane = context && context->isGlslEnabled();
    // Both planes must be there for the joined mode; otherwise the single frame texture is used.
    if (twoPlane && movie->frameTexture && movie->uvTexture) {
        m_image->setTexture(movie->frameTexture);
        RSprite& sprite = m_image->sprite();
        sprite.mode = kTwoPlaneMode;
        sprite.texture2 = movie->uvTexture;
        sprite.texture3 = nullptr;
        return 0;
    }
    // Without a frame texture the layer keeps the one it has.
    if (const rs_ptr<RTexture> texture = RMovie::getFrameTexture())
        m_image->setTexture(texture);
    return 0;
}
