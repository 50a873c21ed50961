/*
 * Opens a movie, starts its sound and clock, and links behaviours that carry its frames to the
 * screen. playMovieById looks up path and volume in the service and passes them to playMovie,
 * which also works without a service. From then on the linked behaviours poll the player
 * themselves and end when it stops playing.
 */
#include "layout/LMovieUtil.h"

#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "engine/sound/RSoundManager.h"
#include "layout/LImageLayer.h"
#include "layout/LLayerBehavior_movieTexture.h"
#include "layout/LMovieFront.h"
#include "layout/LMovieService.h"
#include "layout/LNodeBehavior.h"

namespace {

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr int32_t kFullScreenPriority = 8;

void startSound(RMovie& movie, float volume)
{
    const rs_ptr<RSoundData>& sound = movie.context->sound;
    RSoundManager* manager = RSoundManager::s_instance;
    if (!sound || !manager)
        return;
    // Other sounds are told to stop before a channel is looked for. The channel is recorded only
    // once playback has started on it; on failure the movie runs silent.
    sound->stopAll(LMovieUtil::kFadeMs, false);
    const int channel = manager->findFreeChannel(0, LMovieUtil::kMovieChannels);
    if (channel >= 0 && manager->playOnChannel(channel, sound, false, volume))
        movie.context->soundChannel = channel;
}

void attachFullScreenLayer(const RMovie& movie)
{
    rs_ptr<LImageLayer> layer = new LImageLayer(0, kFullScreenPriority, RMovie::getFrameTexture());
    // Each axis is stretched by itself: a 640 by 360 movie gets scale 2 and 2, a 640 by 720 one 2
    // and 1. A size of 0 would divide by zero, so the scale is then left alone.
    if (movie.width && movie.height)
        layer->setScale(kScreenWidth / float(movie.width), kScreenHeight / float(movie.height));
    layer->setVisible(true);
    LMovieFront::setFullScreen(true);
    LLayerBehavior::link(new LLayerBehavior_movieTexture(layer));
}

} // namespace

bool LMovieUtil::playMovieById(const rs_ptr<LImageLayer>& layer, const rs_ptr<RNode>& node, bool loop, int32_t id)
{
    LMovieService* service = LMovieService::get();
    if (!service)
        return false;
    // Marked before the row is read, so the flag is set even if the row turns out to have no path.
    if (id == kEndingMovie)
        service->setEndingFlag();
    const LMovieService::Movie row = service->movie(id);
    if (row.path.empty())
        return false;
    return playMovie(layer, node, row.volume, loop, row.path);
}

bool LMovieUtil::playMovie(const rs_ptr<LImageLayer>& layer, const rs_ptr<RNode>& node, float volume,
                           bool loop, const std::u16string& path)
{
    // The caller's flag is the player's flag bit 2, which the player reads
    // as its skip confirmation: the game passes 0 or 2.
    if (!RMovie::open(path, loop ? RMovie::kFlagConfirmSkip : 0))
        return false;
    RMovie* movie = RMovie::instance();
    if (movie->playing || movie->ending) {
        RMovie::stop();
        return false;
    }
    const LMovieService* service = LMovieService::get();
    startSound(*movie, service ? service->movieVolume() * volume : volume);
    movie->context->startMs = movieWin32_libvpx::movieMilliseconds();
    // Must be set before the behaviours are stepped, because they finish as soon as they see a
    // movie that is not playing.
    movie->playing = 1;

    if (layer)
        LLayerBehavior::link(new LLayerBehavior_movieTexture(layer));
    if (node)
        LNodeBehavior::link(new LNodeBehavior_movieTexture(node));
    // A layer and a node may both be given and each gets its own behaviour; the full-screen layer
    // is made when neither is.
    if (!layer && !node)
        attachFullScreenLayer(*movie);
    return true;
}
