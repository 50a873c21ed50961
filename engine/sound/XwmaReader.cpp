/*
 * Fills a sound description from a RIFF "XWMA" file, taking the channels and rate from "fmt ".
 */
#include "engine/sound/XwmaReader.h"

#include "engine/core/RByteReader.h"
#include "engine/sound/RiffChunk.h"

namespace qx::sound {

bool readXwma(const rs_ptr<RMemBlock>& file, RSoundDesc& desc)
{
    if (!file)
        return false;
    const uint8_t* bytes = file->data();
    const size_t size = static_cast<size_t>(file->size());
    RiffChunk fmt;
    RiffChunk data;
    // Eight bytes of "fmt " cover the channels at 2 and the rate at 4. The description is first
    // written after these tests, so a refused file leaves it unchanged.
    if (!isRiffFile(bytes, size, "XWMA") || !findRiffChunk(bytes, size, "fmt ", fmt)
        || !findRiffChunk(bytes, size, "data", data) || fmt.size < 8)
        return false;
    RByteReader reader(bytes, size);
    uint16_t channels = 0;
    reader.peekLE(fmt.offset + 2, channels);
    reader.peekLE(fmt.offset + 4, desc.sampleRate);
    desc.channels = static_cast<uint8_t>(channels);
    desc.codec = SOUND_CODEC_XWMA;
    desc.kind = SOUND_KIND_XWMA;
    desc.data = file->makeRef(static_cast<int32_t>(data.offset), -1);
    return true;
}

}
