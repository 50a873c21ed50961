// The sound-data reader on arbitrary bytes: format detection with the WAVE,
// VAG and xWMA readers, the Ogg Vorbis decoder (inputs starting with "OggS")
// and the MS-ADPCM decoder of the voices.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/MsAdpcmDecoder.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RiffChunk.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size, 16);
    if (!block)
        return 0;
    const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    rs_ptr<RSoundData> sound(new RSoundData);
    if (!sound->loadFromMemory(block, ogg ? SOUND_CODEC_HINT_OGG_VORBIS : 0))
        return 0;
    const RSoundDesc& desc = sound->desc();
    qx::sound::RiffChunk fmt;
    qx::sound::MsAdpcmFormat format;
    if (desc.codec == SOUND_CODEC_MS_ADPCM && qx::sound::findRiffChunk(block->data(), size, "fmt ", fmt)
        && format.read(block->data() + fmt.offset, fmt.size)) {
        std::vector<int16_t> pcm;
        qx::sound::decodeMsAdpcm(format, desc.data->data(), static_cast<uint32_t>(desc.data->size()), pcm);
    }
    return 0;
}
