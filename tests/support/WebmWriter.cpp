/*
 * Writes a small WebM file in memory from already encoded frames. Elements are built from the
 * inside out: a body is finished first, then element puts its ID and size in front, so no size has
 * to be patched later. writeWebm joins the EBML header and one segment, which holds the info, the
 * tracks and then the clusters. setVorbisTrack fills in the clip's audio fields and has to run
 * before writeWebm for the sound to be included.
 */
#include "tests/support/WebmWriter.h"

#include <cstring>

namespace qx::test {

namespace {

using Bytes = std::vector<uint8_t>;

// IDs already carry their own length marker, so they are written as they are without leading zero
// bytes: 0xA3 takes one byte, 0x4286 two and 0x1A45DFA3 four.
void putId(Bytes& out, uint32_t id)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0 || shift == 0)
            out.push_back(static_cast<uint8_t>(id >> shift));
}

// Every element size as an 8-byte EBML number.
Bytes element(uint32_t id, const Bytes& body)
{
    Bytes out;
    putId(out, id);
    // 0x01 marks an 8-byte number whose value is in the seven bytes after it. A body of 300 bytes
    // gives 01 00 00 00 00 00 01 2C.
    out.push_back(0x01);
    for (int shift = 48; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes uintElement(uint32_t id, uint64_t value)
{
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<uint8_t>(value >> shift));
    return element(id, body);
}

Bytes floatElement(uint32_t id, double value)
{
    // The double's bit pattern is copied into an integer so that the shifts write it big-endian
    // whatever the host's byte order.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<uint8_t>(bits >> shift));
    return element(id, body);
}

Bytes stringElement(uint32_t id, const std::string& text)
{
    return element(id, Bytes(text.begin(), text.end()));
}

void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// The body starts with the track as a one-byte EBML number (track 2 becomes 0x82), then the
// big-endian timecode relative to the cluster, then the flags, where 0x80 marks a key frame.
Bytes simpleBlock(uint8_t track, int16_t timecode, bool key, const Bytes& frame)
{
    Bytes body{static_cast<uint8_t>(0x80 | track), static_cast<uint8_t>(timecode >> 8), static_cast<uint8_t>(timecode),
               static_cast<uint8_t>(key ? 0x80 : 0x00)};
    append(body, frame);
    return element(0xA3, body);
}

Bytes header()
{
    Bytes body;
    append(body, uintElement(0x4286, 1));
    append(body, uintElement(0x42F7, 1));
    append(body, uintElement(0x42F2, 4));
    append(body, uintElement(0x42F3, 8));
    append(body, stringElement(0x4282, "webm"));
    append(body, uintElement(0x4287, 2));
    append(body, uintElement(0x4285, 2));
    return element(0x1A45DFA3, body);
}

Bytes tracks(const WebmClip& clip)
{
    Bytes video;
    append(video, uintElement(0xB0, clip.width));
    append(video, uintElement(0xBA, clip.height));
    if (clip.frameRate)
        append(video, floatElement(0x2383E3, *clip.frameRate));
    Bytes entry;
    // Video is track 1 and audio track 2; the blocks in writeWebm must use the same numbers.
    append(entry, uintElement(0xD7, 1));
    append(entry, uintElement(0x73C5, 1));
    append(entry, uintElement(0x83, 1));
    append(entry, stringElement(0x86, clip.videoCodecId));
    append(entry, element(0xE0, video));
    Bytes body = element(0xAE, entry);
    if (clip.audioPrivate) {
        Bytes audio;
        append(audio, floatElement(0xB5, clip.audioRate));
        append(audio, uintElement(0x9F, clip.audioChannels));
        Bytes audioEntry;
        append(audioEntry, uintElement(0xD7, 2));
        append(audioEntry, uintElement(0x73C5, 2));
        append(audioEntry, uintElement(0x83, 2));
        append(audioEntry, stringElement(0x86, "A_VORBIS"));
        append(audioEntry, element(0x63A2, *clip.audioPrivate));
        append(audioEntry, element(0xE1, audio));
        append(body, element(0xAE, audioEntry));
    }
    return element(0x1654AE6B, body);
}

}

std::vector<uint8_t> writeWebm(const WebmClip& clip)
{
    Bytes info = uintElement(0x2AD7B1, 1000000);
    if (clip.durationMs)
        append(info, floatElement(0x4489, *clip.durationMs));
    Bytes segment = element(0x1549A966, info);
    append(segment, tracks(clip));

    Bytes cluster;
    int64_t clusterStart = 0;
    bool first = true;
    // Clearing matters as much as appending: an empty cluster is how the loop knows that none is
    // open.
    auto closeCluster = [&] {
        append(segment, element(0x1F43B675, cluster));
        cluster.clear();
    };
    for (size_t n = 0; n < clip.frames.size(); ++n) {
        // Multiplied from the frame number rather than summed, so rounding does not build up.
        const int64_t timecode = static_cast<int64_t>(n * clip.frameDurationMs);
        // At 40 ms a frame, frame 24 (960 ms) stays in the first cluster and frame 25 (1000 ms)
        // opens the next. Relative timecodes thus stay below 1000 and fit the block's 16 bits.
        if (cluster.empty() || timecode - clusterStart >= 1000) {
            if (!cluster.empty())
                closeCluster();
            clusterStart = timecode;
            cluster = uintElement(0xE7, static_cast<uint64_t>(timecode));
        }
        append(cluster, simpleBlock(1, static_cast<int16_t>(timecode - clusterStart), clip.frames[n].key,
                                    clip.frames[n].bytes));
        if (first) {
            // The audio packets all get timecode 0 and the key flag.
            for (const Bytes& packet : clip.audioPackets)
                append(cluster, simpleBlock(2, 0, true, packet));
            first = false;
        }
    }
    if (!cluster.empty())
        closeCluster();

    Bytes out = header();
    append(out, element(0x18538067, segment));
    return out;
}

void setVorbisTrack(WebmClip& clip, const VorbisPackets& packets, long rate, int channels)
{
    // Setting audioPrivate is what makes tracks write an audio entry. Old packets are cleared, so
    // a second call replaces the track.
    clip.audioPrivate = xiphLacedHeaders(packets);
    clip.audioPackets.clear();
    for (const VorbisPacket& packet : packets.audio)
        clip.audioPackets.push_back(packet.bytes);
    clip.audioRate = static_cast<double>(rate);
    clip.audioChannels = static_cast<uint8_t>(channels);
}

}
