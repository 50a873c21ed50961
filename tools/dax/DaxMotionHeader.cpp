/*
 * Builds on the plain motion writer: its output already has the right size, and the header bytes
 * it leaves zero are filled in afterwards.
 */
#include "tools/dax/DaxMotionHeader.h"

namespace qx::tools {

std::vector<uint8_t> writeMotion(const DaxMotionHeader& header, const std::vector<DaxTrack>& tracks)
{
    std::vector<uint8_t> out = writeMotion(header.firstFrame, header.lastFrame, tracks);
    // Low byte first.
    out[4] = static_cast<uint8_t>(header.loopStart);
    out[5] = static_cast<uint8_t>(header.loopStart >> 8);
    out[6] = static_cast<uint8_t>(header.loopEnd);
    out[7] = static_cast<uint8_t>(header.loopEnd >> 8);
    out[10] = header.flags;
    out[11] = header.framesPerSecond;
    return out;
}

} // namespace qx::tools
