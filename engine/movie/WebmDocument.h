#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace movieWin32_libvpx {

// A frame's bytes in the movie block.
struct WebmFrame {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// A SimpleBlock or the Block of a BlockGroup, with its frames.
struct WebmBlock {
    uint64_t trackNumber = 0;
    bool key = false;
    std::vector<WebmFrame> frames;
};

// What the player uses of one TrackEntry.
struct WebmTrack {
    uint64_t number = 0;
    bool video = false;
    bool audio = false;
    std::string codecId;
    double frameRate = 0.0;
    uint64_t width = 0;
    uint64_t height = 0;
    std::vector<uint8_t> codecPrivate;
};

// The parts of a WebM file that the player reads, in file order.
struct WebmDocument {
    enum class Result {
        Parsed,
        // The EBML header or the start of the segment is missing or broken.
        BadHeader,
        // The segment's content does not parse.
        LoadFailed,
    };

    std::vector<WebmTrack> tracks;
    std::vector<WebmBlock> blocks;
    // The segment duration in nanoseconds, when the file states one.
    std::optional<double> durationNs;

    // The blocks of one track, in file order.
    std::vector<const WebmBlock*> blocksOf(uint64_t trackNumber) const;
};

WebmDocument::Result parseWebm(const rs_ptr<RMemBlock>& file, WebmDocument& document);

}
