/*
 * Encodes 16-bit PCM to Vorbis packets in memory and wraps such packets as an Ogg stream or as
 * laced header data. The encoder's result is the common form: three headers and the audio packets
 * with their granule positions, which the Ogg writer numbers and pages and the lacing function
 * reads for its headers alone.
 */
#include "tests/support/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace qx::test {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Copies the bytes out, because libvorbis owns the packet's memory and reuses it for later
// packets.
std::vector<uint8_t> bytesOf(const ogg_packet& packet)
{
    return std::vector<uint8_t>(packet.packet, packet.packet + packet.bytes);
}

// The packet only borrows the bytes, so the vector must live until ogg_stream_packetin has copied
// them. Number 0 marks the beginning of the stream.
ogg_packet packetOf(const std::vector<uint8_t>& bytes, int64_t number, int64_t granulepos)
{
    ogg_packet packet{};
    packet.packet = const_cast<unsigned char*>(bytes.data());
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = number == 0;
    packet.granulepos = granulepos;
    packet.packetno = number;
    return packet;
}

}

VorbisPackets encodeVorbisPackets(const std::vector<int16_t>& interleaved, int channels, long rate, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);

    VorbisPackets out;
    ogg_packet header, commentHeader, setupHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &setupHeader);
    out.headers[0] = bytesOf(header);
    out.headers[1] = bytesOf(commentHeader);
    out.headers[2] = bytesOf(setupHeader);

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    // The bound includes `frames` so that a last pass runs with n == 0: 2500 frames go in as 1024,
    // 1024, 452 and 0.
    for (size_t done = 0; done <= frames;) {
        const size_t n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.0f;
        }
        // A count of 0 tells the encoder that the input has ended, and the loop below then drains
        // the remaining blocks.
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
                out.audio.push_back({bytesOf(packet), packet.granulepos});
        }
        if (n == 0)
            break;
    }

    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> writeOggVorbis(const VorbisPackets& packets)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 12345);
    std::vector<uint8_t> out;
    for (int i = 0; i < 3; ++i) {
        ogg_packet header = packetOf(packets.headers[i], i, 0);
        ogg_stream_packetin(&stream, &header);
    }
    ogg_page page;
    // Flushing here closes the header pages, so that audio starts on a fresh page as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);
    for (size_t i = 0; i < packets.audio.size(); ++i) {
        // The headers took numbers 0 to 2, so audio packets count from 3.
        ogg_packet packet = packetOf(packets.audio[i].bytes, static_cast<int64_t>(i) + 3, packets.audio[i].granulepos);
        packet.e_o_s = i + 1 == packets.audio.size();
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page))
            appendPage(out, page);
    }
    // pageout only gives pages that are full enough or end the stream; this writes out whatever is
    // left.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);
    ogg_stream_clear(&stream);
    return out;
}

std::vector<uint8_t> xiphLacedHeaders(const VorbisPackets& packets)
{
    // The first byte is the number of packets less one. Only the first two sizes are stored, as
    // the third header takes the rest.
    std::vector<uint8_t> out{2};
    for (int i = 0; i < 2; ++i) {
        size_t size = packets.headers[i].size();
        // A size is a run of 255s closed by a smaller byte: 600 becomes 255, 255, 90, and 255
        // becomes 255, 0.
        for (; size >= 255; size -= 255)
            out.push_back(255);
        out.push_back(static_cast<uint8_t>(size));
    }
    for (const std::vector<uint8_t>& header : packets.headers)
        out.insert(out.end(), header.begin(), header.end());
    return out;
}

std::vector<uint8_t> encodeOggVorbis(const std::vector<int16_t>& interleaved, int channels, long rate, float quality)
{
    return writeOggVorbis(encodeVorbisPackets(interleaved, channels, rate, quality));
}

}
