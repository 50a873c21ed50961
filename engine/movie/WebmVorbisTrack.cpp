/*
 * Decodes the Vorbis track of a WebM file into one PCM sound. The track's private data is split
 * into three header packets that set up the decoder, and a streamer then supplies the packets from
 * the track's blocks. The header spans point into the private data without copying it, so the
 * track must stay alive while they are used. A failure at any stage yields a null sound.
 */
#include "engine/movie/WebmVorbisTrack.h"

#include "engine/core/RByteReader.h"
#include "engine/movie/OggPacketStreamerForWebm.h"
#include "engine/sound/VorbisDecoder.h"

#include <cstring>

namespace movieWin32_libvpx {

namespace {

constexpr uint32_t kIdentificationSize = 30;
// One type byte and the six letters of "vorbis".
constexpr uint32_t kMinHeaderSize = 7;

bool isHeader(std::span<const uint8_t> packet, uint8_t type)
{
    return packet.size() >= kMinHeaderSize && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

ogg_packet packetOf(std::span<const uint8_t> bytes, int64_t number)
{
    ogg_packet packet{};
    // The libogg field is not const, so the cast is needed to pass the bytes without a copy.
    packet.packet = const_cast<unsigned char*>(bytes.data());
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = number == 0;
    packet.packetno = number;
    return packet;
}

}

bool splitVorbisPrivateData(std::span<const uint8_t> data, VorbisHeaders& headers)
{
    RByteReader reader(data.data(), data.size());
    uint8_t count = 0;
    uint8_t identificationSize = 0;
    if (!reader.u8(count) || count != 2 || !reader.u8(identificationSize) || identificationSize != kIdentificationSize)
        return false;
    uint32_t commentSize = 0;
    // Size bytes are added up until one is below 255: 255, 255, 10 makes 520, and a size of
    // exactly 255 is stored as 255, 0.
    uint8_t lace = 255;
    while (lace == 255) {
        if (!reader.u8(lace))
            return false;
        commentSize += lace;
    }
    if (commentSize < kMinHeaderSize)
        return false;
    const uint8_t* identification = nullptr;
    const uint8_t* comment = nullptr;
    if (!reader.view(identification, kIdentificationSize) || !reader.view(comment, commentSize))
        return false;
    headers.identification = {identification, kIdentificationSize};
    headers.comment = {comment, commentSize};
    // The setup header has no stored size; it takes whatever follows the comment header.
    headers.setup = {reader.current(), reader.remaining()};
    return isHeader(headers.identification, 0x01) && isHeader(headers.comment, 0x03) && isHeader(headers.setup, 0x05);
}

rs_ptr<RSoundData> decodeVorbisTrack(const rs_ptr<RMemBlock>& file, const WebmDocument& document,
                                     const WebmTrack& track)
{
    VorbisHeaders headers;
    if (!splitVorbisPrivateData(track.codecPrivate, headers))
        return {};
    qx::vorbis::Decoder decoder;
    if (!decoder.init(packetOf(headers.identification, 0), packetOf(headers.comment, 1), packetOf(headers.setup, 2)))
        return {};
    OggPacketStreamerForWebm streamer(file, document.blocksOf(track.number));
    RSoundDesc desc;
    if (!qx::vorbis::decodeToPcm16(desc, streamer, decoder))
        return {};
    desc.source = file;
    rs_ptr<RSoundData> sound(new RSoundData());
    sound->setDesc(desc);
    return sound;
}

}
