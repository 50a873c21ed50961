#pragma once

#include "engine/sound/RSoundDesc.h"

namespace qx::sound {

// A RIFF WAVE of PCM (8 or 16 bits), MS-ADPCM, IMA ADPCM or format tag 100,
// with its loop from "smpl" or "wsmp". data becomes the data chunk's payload.
bool readWave(const rs_ptr<RMemBlock>& file, RSoundDesc& desc);

// An extensible WAVE whose sub-format is ATRAC9, with "fact"; anything else
// extensible fails. data runs from the data payload to the end of the file.
bool readWaveAtrac9(const rs_ptr<RMemBlock>& file, RSoundDesc& desc);

// The sample frames that a WAVE data payload of the given size holds, by the
// "fmt " payload (whole and partial MS-ADPCM blocks included); 0 when the
// format does not say.
uint32_t waveDataFrames(const uint8_t* fmt, uint32_t fmtSize, uint32_t dataSize);

}
