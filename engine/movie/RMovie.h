#pragma once

#include "engine/app/RAppMovieService.h"
#include "engine/core/rs_ptr.h"
#include "engine/movie/PlayerContext.h"
#include "engine/render/RTexture.h"

#include <cstdint>
#include <memory>
#include <string>

// The one movie: a WebM or IVF file played into textures, one frame step
// per draw. While it exists it is the application's movie service. The
// caller that starts it sets the skip fields, plays the context's sound on a
// channel, sets the context clock and then playing. Main thread only.
class RMovie : public RAppMovieService {
public:
    static constexpr uint32_t kFlagConfirmSkip = 0x2;
    static constexpr uint32_t kFlagSkipOnCounterUp = 0x4;
    static constexpr uint32_t kFlagSkipOnCounterDown = 0x40;
    static constexpr int32_t kAnyPlayer = 8;
    static constexpr int32_t kSkipWindowSteps = 30;
    static constexpr int32_t kEndDraws = 3;
    static constexpr uint32_t kSkipFadeMs = 100;
    static constexpr uint32_t kOpenMode = 0x40040001u;

    RMovie();
    ~RMovie() override;
    RMovie(const RMovie&) = delete;
    RMovie& operator=(const RMovie&) = delete;

    // Null without a movie.
    static RMovie* instance();

    // Closes any current movie, then opens the file at the engine path. On
    // failure no movie remains.
    static bool open(const std::u16string& path, uint32_t flags);
    // Fades the sound out, stops the decoder and releases the movie.
    static void stop();
    // While playing and not finished, fades the sound out over 100 ms; the
    // movie is then finished. This is how a movie is skipped.
    static void stopSound();
    // Destroys the context and the textures and frees the movie.
    static void release();
    // The picture's texture; null without a movie.
    static rs_ptr<RTexture> getFrameTexture();

    void checkSkip() override;
    void advanceFrame() override;
    void stopForShutdown() override;

    // After the last frame, the movie is stopped when the countdown of draws has run out.
    uint8_t ending = 0;
    int32_t endCountdown = 0;
    // The operating-system path of the file.
    std::u16string path;
    uint8_t playing = 0;
    uint8_t finished = 0;
    uint8_t paused = 0;
    // From the container; textures take them as 16-bit values.
    uint32_t width = 0;
    uint32_t height = 0;
    // Draws since the movie started.
    uint32_t framesShown = 0;
    // 0: no skip. skipPlayer kAnyPlayer counts every player's input.
    uint32_t skipMask = 0;
    int32_t skipPlayer = 0;
    // Luminance on the shader path, 32-bit colour otherwise.
    rs_ptr<RTexture> frameTexture;
    // Luminance-alpha U/V, on the shader path only.
    rs_ptr<RTexture> uvTexture;
    uint8_t confirmSkip = 0;
    int32_t skipWindow = 0;
    uint8_t skipOnCounterUp = 0;
    uint8_t skipOnCounterDown = 0;
    std::unique_ptr<movieWin32_libvpx::PlayerContext> context;

private:
    bool isSkipPressed() const;
};
