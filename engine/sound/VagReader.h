#pragma once

#include "engine/sound/RSoundDesc.h"

namespace qx::sound {

// "VAGp" at the start of a file longer than 47 bytes.
bool isVagFile(const uint8_t* file, size_t fileSize);

// A VAG (PS-ADPCM) file: described, never played. Its loop points are bytes
// from the start of the data, which follows the 48-byte header.
bool readVag(const rs_ptr<RMemBlock>& file, RSoundDesc& desc);

}
