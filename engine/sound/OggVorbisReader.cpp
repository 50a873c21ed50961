/*
 * Decodes an Ogg Vorbis file in three stages: it collects the header packets, sets up the decoder
 * with them, then streams the audio packets through it into the sound description. The parse state
 * is shared by the header reading and the streamer, which carries on where the headers ended.
 */
#include "engine/sound/OggVorbisReader.h"

#include "engine/sound/OggPacketStreamerForOggFile.h"
#include "engine/sound/VorbisDecoder.h"

namespace qx::sound {

namespace {

// The three header packets, pulling pages as needed.
bool readHeaders(OggFileParseState& state)
{
    if (!state.feed() || ogg_sync_pageout(&state.sync, &state.page) != 1)
        return false;
    if (ogg_stream_init(&state.stream, ogg_page_serialno(&state.page)) != 0)
        return false;
    state.streamOpen = true;
    if (ogg_stream_pagein(&state.stream, &state.page) != 0
        || ogg_stream_packetout(&state.stream, &state.packet) != 1)
        return false;
    // Copied because libogg reuses the packet's memory on later calls, while the decoder needs all
    // three headers together.
    state.headers[0] = vorbis::copyPacket(state.packet);
    int count = 1;
    while (count < 3) {
        const int got = ogg_stream_packetout(&state.stream, &state.packet);
        if (got < 0)
            return false;
        if (got > 0) {
            state.headers[count++] = vorbis::copyPacket(state.packet);
            continue;
        }
        int found;
        // Feeds until a page or a sync gap turns up. After a gap, a negative result, no page goes
        // in and the outer loop tries again.
        while ((found = ogg_sync_pageout(&state.sync, &state.page)) == 0)
            if (!state.feed())
                return false;
        if (found > 0)
            ogg_stream_pagein(&state.stream, &state.page);
    }
    return true;
}

}

bool decodeOggVorbisFile(const rs_ptr<RMemBlock>& file, RSoundDesc& desc)
{
    if (!file)
        return false;
    // Declared before the streamer that refers to it, so it is destroyed after it; its destructor
    // frees the libogg state on every return.
    OggFileParseState state(file->data(), static_cast<size_t>(file->size()));
    if (!readHeaders(state))
        return false;
    vorbis::Decoder decoder;
    if (!decoder.init(state.headers[0].packet, state.headers[1].packet, state.headers[2].packet))
        return false;
    OggPacketStreamerForOggFile streamer(state);
    if (!vorbis::decodeToPcm16(desc, streamer, decoder))
        return false;
    desc.source = file;
    return true;
}

}
