#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/movie/MovieFrameEntry.h"
#include "engine/movie/YuvUpload.h"
#include "engine/render/RTexture.h"
#include "engine/sound/RSoundData.h"

#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <vector>

class RMovie;

namespace movieWin32_libvpx {

enum ContainerKind : int32_t {
    CONTAINER_IVF = 0,
    CONTAINER_WEBM = 1,
};

// The decoder state of the current movie: the file in memory, its frame
// index, the libvpx decoder and the textures the pictures go to.
struct PlayerContext {
    static constexpr uint32_t kDecoderThreads = 8;

    // 1 while open runs, -1 after creation.
    int32_t state = -1;
    int32_t container = CONTAINER_IVF;
    uint32_t frameRate = 0;
    uint32_t frameCount = 0;
    vpx_codec_dec_cfg_t decoderConfig{};
    vpx_codec_ctx_t codec{};
    vpx_codec_iface_t* decoderInterface = nullptr;
    UploadOperation upload = nullptr;
    rs_ptr<RMemBlock> file;
    rs_ptr<RTexture> frameTexture;
    rs_ptr<RTexture> uvTexture;
    // Null without a Vorbis track.
    rs_ptr<RSoundData> sound;
    // The channel that plays the sound, set by the caller that starts the movie.
    int32_t soundChannel = -1;
    // On the movie's millisecond clock.
    uint32_t startMs = 0;
    uint32_t pauseMs = 0;
    int32_t lastFrame = -1;
    std::vector<MovieFrameEntry> index;
};

// The context of a new movie object: no sound, no frame decoded, an empty index.
void createContext(RMovie& movie);
// Reads the movie file, indexes its frames, decodes its sound and makes the
// textures. False when the file cannot be read or is not a playable movie.
bool open(RMovie& movie);
// One draw: decodes every frame up to the one the clock asks for and shows
// the last. False once the clock has passed the last frame.
bool update(RMovie& movie);
// Ends decoding and releases the textures; the sound stays.
void stop(RMovie& movie);
void destroyContext(RMovie& movie);

}
