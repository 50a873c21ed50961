/*
 * Decodes Ogg Vorbis packets to interleaved 16-bit PCM through libvorbis. A decoder is set up from
 * the three header packets; after that each audio packet goes in through synthesise() and its
 * samples come out through readPcm16(). Decoding a whole stream takes two passes: the first only
 * adds up block sizes to learn the length, the second fills a block allocated to that size. The
 * passes share one decoder, so it is restarted between them.
 */
#include "engine/sound/VorbisDecoder.h"

#include "engine/sound/VorbisFrameCounter.h"

#include <algorithm>
#include <bit>

namespace qx::vorbis {

namespace {

// The floor of a value already within 16 bits, with neither a library call
// nor a branch, so that a run of them vectorises: the 1.5 x 2^52 sum rounds
// to the nearest integer, and the exact difference's sign bit says when that
// lies above the value.
inline int16_t floorToInt16(double v)
{
    // For 2.7 the nearest integer is 3 and the difference -0.3, so 1 is taken off and 2 remains;
    // for 2.3 the difference is positive and 2 stays. For -2.5 the tie rounds to -2 and the result
    // is -3.
    constexpr double kRound = 6755399441055744.0;
    const double nearest = (v + kRound) - kRound;
    const auto above = static_cast<int32_t>(std::bit_cast<uint64_t>(v - nearest) >> 63);
    return static_cast<int16_t>(static_cast<int32_t>(nearest) - above);
}

}

// Points the copied packet at the bytes stored with it, so it no longer depends on the source's
// buffer. An empty packet becomes null with 0 bytes.
PacketCopy copyPacket(const ogg_packet& packet)
{
    PacketCopy copy;
    copy.packet = packet;
    if (packet.packet && packet.bytes > 0)
        copy.bytes.assign(packet.packet, packet.packet + packet.bytes);
    copy.packet.packet = copy.bytes.empty() ? nullptr : copy.bytes.data();
    copy.packet.bytes = static_cast<long>(copy.bytes.size());
    return copy;
}

Decoder::Decoder()
{
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
}

Decoder::~Decoder()
{
    clear();
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
}

// Leaves the info and comment structures freshly initialised, so that init() can follow. The block
// goes before the synthesis state it was made from, and the info last, because that state refers
// to it.
void Decoder::clear()
{
    if (m_initialised) {
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        m_initialised = false;
    }
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    for (PacketCopy& header : m_headers)
        header = PacketCopy();
    m_drained = false;
}

bool Decoder::init(const ogg_packet& identification, const ogg_packet& comment, const ogg_packet& setup)
{
    clear();
    m_headers[0] = copyPacket(identification);
    m_headers[1] = copyPacket(comment);
    m_headers[2] = copyPacket(setup);
    // libvorbis accepts the headers only in this order: identification, comment, setup. After a
    // failure m_initialised is still false, and the partly filled structures are released by the
    // next clear() or by the destructor.
    for (PacketCopy& header : m_headers)
        if (vorbis_synthesis_headerin(&m_info, &m_comment, &header.packet) != 0)
            return false;
    if (vorbis_synthesis_init(&m_dsp, &m_info) != 0)
        return false;
    if (vorbis_block_init(&m_dsp, &m_block) != 0) {
        // clear() releases the synthesis state only when m_initialised is set, so it has to be
        // released here.
        vorbis_dsp_clear(&m_dsp);
        return false;
    }
    m_initialised = true;
    return true;
}

bool Decoder::synthesise(ogg_packet& packet)
{
    if (!m_initialised || vorbis_synthesis(&m_block, &packet) != 0)
        return false;
    vorbis_synthesis_blockin(&m_dsp, &m_block);
    m_drained = false;
    return true;
}

// Returns the frames written, -1 when the decoder is not ready or not even one frame fits, or
// libvorbis's own result when it has no samples waiting. Samples that do not fit stay in the
// decoder for the next call.
int Decoder::readPcm16(RMemBlock& out, uint32_t byteOffset)
{
    const uint32_t size = static_cast<uint32_t>(std::max<int32_t>(out.size(), 0));
    const int channels = m_info.channels;
    if (!m_initialised || channels <= 0 || byteOffset >= size)
        return -1;
    // Whole frames only: 10 bytes left in stereo give 2 frames, and the last 2 bytes stay
    // untouched.
    const uint32_t space = (size - byteOffset) / 2 / static_cast<uint32_t>(channels);
    if (space == 0)
        return -1;
    float** pcm = nullptr;
    const int available = vorbis_synthesis_pcmout(&m_dsp, &pcm);
    if (available < 1) {
        m_drained = true;
        return available;
    }
    const int frames = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(available), space));
    uint8_t* const dst = out.data() + byteOffset;
    const size_t frameBytes = 2 * static_cast<size_t>(channels);
    // floor(v * 32767 + 0.5) clamped to 16 bits (a NaN from a broken stream
    // to the top), a run of each channel at a time in loops without a stride
    // or a branch, which vectorise; then spread into the interleaved frames.
    constexpr int kRun = 256;
    double scaled[kRun];
    int16_t run[kRun];
    for (int first = 0; first < frames; first += kRun) {
        const int n = std::min(kRun, frames - first);
        for (int c = 0; c < channels; ++c) {
            const float* src = pcm[c] + first;
            // std::min keeps its first argument when the comparison is false, which is what sends
            // a NaN to 32767; the order of the arguments matters. A sample of 1.0 gives 32767.5
            // and is clamped to 32767, and -1.0 gives -32766.5, whose floor is -32767.
            for (int i = 0; i < n; ++i)
                scaled[i] = std::max(-32768.0, std::min(32767.0, static_cast<double>(src[i]) * 32767.0 + 0.5));
            for (int i = 0; i < n; ++i)
                run[i] = floorToInt16(scaled[i]);
            uint8_t* at = dst + static_cast<size_t>(first) * frameBytes + 2 * static_cast<size_t>(c);
            for (int i = 0; i < n; ++i, at += frameBytes) {
                // Written byte by byte, so the output is little-endian on every host.
                at[0] = static_cast<uint8_t>(static_cast<uint16_t>(run[i]) & 0xFF);
                at[1] = static_cast<uint8_t>(static_cast<uint16_t>(run[i]) >> 8);
            }
        }
    }
    // Tells libvorbis how many frames were taken; without it the next call would return the same
    // samples again.
    vorbis_synthesis_read(&m_dsp, frames);
    m_drained = frames == available;
    return frames;
}

// Reads just enough of the packet to learn its window size, without decoding audio; W selects the
// short or the long block. Returns 0 for a packet that libvorbis rejects, which countFrames then
// leaves out.
long Decoder::packetBlockSize(ogg_packet& packet)
{
    if (!m_initialised || vorbis_synthesis_trackonly(&m_block, &packet) != 0)
        return 0;
    return vorbis_info_blocksize(&m_info, m_block.W);
}

// Drops the decoding state but keeps the parsed headers, so they need not be fed again. If the
// rebuild fails, the decoder counts as uninitialised and synthesise() refuses packets.
void Decoder::restart()
{
    if (!m_initialised)
        return;
    vorbis_block_clear(&m_block);
    vorbis_dsp_clear(&m_dsp);
    m_initialised = vorbis_synthesis_init(&m_dsp, &m_info) == 0;
    if (m_initialised && vorbis_block_init(&m_dsp, &m_block) != 0) {
        vorbis_dsp_clear(&m_dsp);
        m_initialised = false;
    }
    m_drained = false;
}

uint64_t countFrames(OggPacketStreamer& streamer, Decoder& decoder)
{
    // The mark keeps the caller's position across the counting pass, which starts from the rewound
    // stream.
    streamer.mark();
    streamer.rewind();
    FrameCounter counter;
    uint64_t total = 0;
    ogg_packet packet;
    while (streamer.next(packet)) {
        const long blockSize = decoder.packetBlockSize(packet);
        if (blockSize > 0)
            total += counter.add(blockSize, packet);
    }
    // Tracking has used the decoder's block, so real decoding starts from a new state.
    decoder.restart();
    streamer.restoreMark();
    return total;
}

bool decodeToPcm16(RSoundDesc& desc, OggPacketStreamer& streamer, Decoder& decoder)
{
    // Also drops a source block the caller had set. The failures below leave the descriptor
    // cleared.
    desc.clear();
    const uint32_t channels = static_cast<uint32_t>(std::max(decoder.info().channels, 0));
    const uint32_t bytesPerFrame = channels * 2;
    const uint64_t total = countFrames(streamer, decoder);
    const uint64_t bytes = total * bytesPerFrame;
    // The block's size is a signed 32-bit number, so a longer stream is refused before the casts.
    // Ten seconds of stereo at 44100 Hz are 441000 frames of 4 bytes, or 1764000 bytes.
    if (channels == 0 || bytes > uint64_t(INT32_MAX) || total > UINT32_MAX)
        return false;
    desc.data = RMemBlock_heap::create(1, static_cast<int32_t>(bytes), 32);
    if (!desc.data)
        return false;
    desc.codec = SOUND_CODEC_PCM16;
    desc.kind = SOUND_KIND_DECODED_PCM;
    desc.sampleRate = static_cast<uint32_t>(std::max<long>(decoder.info().rate, 0));
    desc.channels = static_cast<uint8_t>(channels);
    desc.bitsPerSample = 16;
    desc.frameCount = static_cast<uint32_t>(total);
    uint32_t offset = 0;
    ogg_packet packet;
    while (streamer.next(packet)) {
        decoder.synthesise(packet);
        const int frames = decoder.readPcm16(*desc.data, offset);
        // A packet that yields no samples leaves the offset alone, so the next one continues
        // without a gap. Once the block is full, readPcm16() returns -1 and nothing more is
        // written.
        if (frames > 0)
            offset += static_cast<uint32_t>(frames) * bytesPerFrame;
    }
    return true;
}

}
