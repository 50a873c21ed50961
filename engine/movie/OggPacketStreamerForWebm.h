#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/movie/WebmDocument.h"
#include "engine/sound/OggPacketStreamer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace movieWin32_libvpx {

// The audio packets of a WebM track: each frame of each of its blocks, in
// place in the movie block, numbered from 3 (the headers are 0 to 2).
class OggPacketStreamerForWebm : public qx::vorbis::OggPacketStreamer {
public:
    static constexpr int64_t kFirstPacketNumber = 3;

    // Frames must lie inside the block.
    OggPacketStreamerForWebm(rs_ptr<RMemBlock> block, std::vector<const WebmBlock*> track);

    void rewind() override;
    bool next(ogg_packet& packet) override;
    bool isEnd() const override { return m_position.end; }
    void mark() override;
    void restoreMark() override;

private:
    struct Position {
        size_t entry = 0;
        size_t frame = 0;
        int64_t packetNumber = kFirstPacketNumber;
        bool end = false;
    };

    rs_ptr<RMemBlock> m_block;
    std::vector<const WebmBlock*> m_track;
    Position m_position;
    Position m_mark;
};

}
