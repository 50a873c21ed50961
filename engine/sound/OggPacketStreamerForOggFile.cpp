/*
 * Feeds an Ogg file from memory through libogg and hands out its audio packets one by one.
 * OggFileParseState owns the libogg state, and the streamer works on it by reference, so the state
 * must outlive the streamer. Going back means a reset, reading past the three headers and counting
 * packets up to the wanted one.
 */
#include "engine/sound/OggPacketStreamerForOggFile.h"

#include <algorithm>
#include <cstring>

namespace qx::sound {

OggFileParseState::OggFileParseState(const uint8_t* file, size_t fileSize) : base(file), size(fileSize)
{
    ogg_sync_init(&sync);
}

OggFileParseState::~OggFileParseState()
{
    // The stream is initialised only once streamOpen is set; before that there is nothing to
    // clear.
    if (streamOpen)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
}

bool OggFileParseState::feed()
{
    const size_t step = std::min(kFeedStep, size - readOffset);
    if (step == 0)
        return false;
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(step));
    if (!buffer)
        return false;
    std::memcpy(buffer, base + readOffset, step);
    ogg_sync_wrote(&sync, static_cast<long>(step));
    readOffset += step;
    return true;
}

void OggFileParseState::reset()
{
    ogg_sync_reset(&sync);
    if (streamOpen)
        ogg_stream_reset(&stream);
    readOffset = 0;
}

OggPacketStreamerForOggFile::OggPacketStreamerForOggFile(OggFileParseState& state) : m_state(state) {}

// Takes packets from the current page until it is used up, then looks for the next page, feeding
// more of the file when the sync layer runs dry.
bool OggPacketStreamerForOggFile::pull(ogg_packet& packet)
{
    if (m_end || !m_state.streamOpen)
        return false;
    for (;;) {
        if (m_needPage) {
            const int found = ogg_sync_pageout(&m_state.sync, &m_state.page);
            // A negative result means bytes were skipped to find a page start, so ask again.
            if (found < 0)
                continue;
            if (found == 0) {
                if (!m_state.feed()) {
                    m_end = true;
                    return false;
                }
                continue;
            }
            // Pages of other logical streams are refused here and skipped.
            if (ogg_stream_pagein(&m_state.stream, &m_state.page) != 0)
                continue;
            m_needPage = false;
        }
        const int got = ogg_stream_packetout(&m_state.stream, &m_state.packet);
        if (got > 0) {
            packet = m_state.packet;
            return true;
        }
        if (got == 0) {
            m_needPage = true;
            // Tested only when the page has no packet left, so the packets of the last page still
            // come out.
            if (ogg_page_eos(&m_state.page)) {
                m_end = true;
                return false;
            }
        }
    }
}

bool OggPacketStreamerForOggFile::next(ogg_packet& packet)
{
    if (!pull(packet))
        return false;
    // Counts audio packets only; seekToPacket takes the headers through pull, which leaves the
    // index alone.
    ++m_index;
    return true;
}

void OggPacketStreamerForOggFile::rewind() { seekToPacket(m_firstIndex); }

void OggPacketStreamerForOggFile::mark()
{
    m_markIndex = m_index;
    m_markEnd = m_end;
}

void OggPacketStreamerForOggFile::restoreMark()
{
    seekToPacket(m_markIndex);
    // Must follow the seek, which sets m_end itself.
    m_end = m_markEnd;
}

void OggPacketStreamerForOggFile::seekToPacket(uint32_t n)
{
    m_state.reset();
    m_end = false;
    m_needPage = true;
    m_index = 0;
    ogg_packet skipped;
    for (int header = 0; header < 3; ++header)
        if (!pull(skipped))
            return;
    // For n = 2 this skips packets 0 and 1, so next yields packet 2. If the file ends sooner, the
    // loop stops with m_end set.
    while (m_index < n && next(skipped)) {
    }
}

}
