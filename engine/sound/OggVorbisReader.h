#pragma once

#include "engine/sound/RSoundDesc.h"

namespace qx::sound {

// Decodes a whole Ogg Vorbis file to 16-bit PCM (codec 2, kind 12); source
// becomes the file. Fails when the first page is not complete within the
// first 4096 bytes, a header is broken or the file ends before the third.
bool decodeOggVorbisFile(const rs_ptr<RMemBlock>& file, RSoundDesc& desc);

}
