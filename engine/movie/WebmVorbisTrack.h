#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/movie/WebmDocument.h"
#include "engine/sound/RSoundData.h"

#include <cstdint>
#include <span>

namespace movieWin32_libvpx {

// The three Vorbis headers of a track's codec private data, in place.
struct VorbisHeaders {
    std::span<const uint8_t> identification;
    std::span<const uint8_t> comment;
    std::span<const uint8_t> setup;
};

// Xiph-laced Vorbis headers: a count of 2 (three packets), an identification
// header of 30 bytes, a comment header of at least 7 bytes and the setup
// header in the rest (at least 7), each beginning with its type and
// "vorbis". Every size is checked against the data.
bool splitVorbisPrivateData(std::span<const uint8_t> data, VorbisHeaders& headers);

// The whole track decoded into one 16-bit PCM sound whose source is the
// movie block; null when the track is not valid Vorbis.
rs_ptr<RSoundData> decodeVorbisTrack(const rs_ptr<RMemBlock>& file, const WebmDocument& document,
                                     const WebmTrack& track);

}
