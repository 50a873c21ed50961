/*
 * Holds the single movie object and drives it from opening to release. Opening builds the object
 * and its decoder context, each draw then passes through advanceFrame to the decoder, and stop or
 * the end countdown tears everything down. The static methods work on the global pointer and the
 * overrides on the object itself, but both share the playing, finished and ending flags.
 */
#include "engine/movie/RMovie.h"

#include "engine/fs/RFile.h"
#include "engine/input/RInput.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"

namespace {

// The global pointer; main thread only.
RMovie* g_movie = nullptr;

}

RMovie::RMovie()
{
    RAppMovieService::install(this);
}

RMovie::~RMovie()
{
    // Clears the service only if this object is still the installed one, so a later installation
    // is left alone.
    if (RAppMovieService::get() == this)
        RAppMovieService::install(nullptr);
}

RMovie* RMovie::instance()
{
    return g_movie;
}

bool RMovie::open(const std::u16string& enginePath, uint32_t flags)
{
    // Runs before the file is looked up, so even a path that does not exist ends the current
    // movie.
    if (g_movie) {
        if (g_movie->playing)
            stopSound();
        movieWin32_libvpx::stop(*g_movie);
        g_movie->playing = 0;
        g_movie->finished = 0;
        g_movie->ending = 0;
        release();
    }
    if (!RFile::exists(enginePath, kOpenMode))
        return false;
    g_movie = new RMovie();
    movieWin32_libvpx::createContext(*g_movie);
    g_movie->path = RFile::buildOsPath(enginePath, kOpenMode);
    g_movie->confirmSkip = (flags & kFlagConfirmSkip) != 0;
    g_movie->skipOnCounterUp = (flags & kFlagSkipOnCounterUp) != 0;
    g_movie->skipOnCounterDown = (flags & kFlagSkipOnCounterDown) != 0;
    if (!movieWin32_libvpx::open(*g_movie)) {
        release();
        return false;
    }
    return true;
}

void RMovie::stop()
{
    if (!g_movie)
        return;
    stopSound();
    movieWin32_libvpx::stop(*g_movie);
    release();
}

void RMovie::stopSound()
{
    if (!g_movie)
        return;
    // Refers into the context, so the sound has to be stopped before release destroys it.
    const rs_ptr<RSoundData>& sound = g_movie->context->sound;
    if (g_movie->playing && !g_movie->finished && sound)
        sound->stopAll(kSkipFadeMs, false);
    g_movie->playing = 0;
    g_movie->finished = 1;
}

void RMovie::release()
{
    if (!g_movie)
        return;
    movieWin32_libvpx::destroyContext(*g_movie);
    delete g_movie;
    g_movie = nullptr;
}

rs_ptr<RTexture> RMovie::getFrameTexture()
{
    return g_movie ? g_movie->frameTexture : rs_ptr<RTexture>();
}

bool RMovie::isSkipPressed() const
{
    if (skipPlayer == kAnyPlayer)
        return RInputUtil::isPressedByAnyPlayer(skipMask);
    return RInputUtil::isTriggered(skipPlayer, skipMask);
}

void RMovie::checkSkip()
{
    if (!playing)
        return;
    if (confirmSkip && skipWindow > 0)
        --skipWindow;
    // Input counts only once a draw has been stepped. With confirmSkip the first press opens a
    // window of 30 steps and a second press inside it skips. The window shrinks before the press
    // is tested, so a press 29 steps later still skips, while one 30 steps later finds 0 and opens
    // a new window.
    if (skipMask != 0 && framesShown > 0 && isSkipPressed()) {
        if (confirmSkip && skipWindow <= 0)
            skipWindow = kSkipWindowSteps;
        else
            stopSound();
    }
    const RInputManager* manager = RInputManager::instance();
    const RInput* player0 = manager ? manager->player(0) : nullptr;
    if (skipOnCounterUp && player0 && player0->countIncrease() != 0)
        stopSound();
    if (skipOnCounterDown && RInputUtil::isCounterDecreased())
        stopSound();
}

void RMovie::advanceFrame()
{
    if (ending) {
        // Stopping frees this object: nothing may follow it.
        if (endCountdown <= 0)
            stop();
        else
            --endCountdown;
        return;
    }
    if (!playing)
        return;
    ++framesShown;
    if (!movieWin32_libvpx::update(*this)) {
        playing = 0;
        finished = 1;
        ending = 1;
        // With 3 draws, the next three calls count down to 0 and the fourth stops the movie.
        endCountdown = kEndDraws;
    }
}

void RMovie::stopForShutdown()
{
    stop();
}
