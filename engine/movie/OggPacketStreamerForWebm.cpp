/*
 * Walks a track's blocks and their frames as Ogg packets without copying, so a packet's bytes stay
 * valid only while the movie block lives. The whole state is one Position, which makes mark and
 * restoreMark plain copies.
 */
#include "engine/movie/OggPacketStreamerForWebm.h"

namespace movieWin32_libvpx {

OggPacketStreamerForWebm::OggPacketStreamerForWebm(rs_ptr<RMemBlock> block, std::vector<const WebmBlock*> track)
    : m_block(std::move(block)), m_track(std::move(track))
{
}

void OggPacketStreamerForWebm::rewind()
{
    m_position = Position();
}

bool OggPacketStreamerForWebm::next(ogg_packet& packet)
{
    if (m_position.end || m_position.entry >= m_track.size()) {
        m_position.end = true;
        return false;
    }
    const WebmBlock& block = *m_track[m_position.entry];
    if (m_position.frame >= block.frames.size())
        return false;
    const WebmFrame& frame = block.frames[m_position.frame];
    packet = ogg_packet{};
    packet.packet = m_block->data() + frame.offset;
    packet.bytes = static_cast<long>(frame.size);
    // -1 tells the decoder that the packet's granule position is unknown.
    packet.granulepos = -1;
    packet.packetno = m_position.packetNumber++;
    // Blocks of 2 and 1 frames give packets 3, 4 and 5, with e_o_s on 5 alone.
    if (++m_position.frame == block.frames.size()) {
        m_position.frame = 0;
        if (++m_position.entry == m_track.size()) {
            packet.e_o_s = 1;
            m_position.end = true;
        }
    }
    return true;
}

void OggPacketStreamerForWebm::mark()
{
    m_mark = m_position;
}

void OggPacketStreamerForWebm::restoreMark()
{
    m_position = m_mark;
}

}
