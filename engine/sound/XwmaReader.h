#pragma once

#include "engine/sound/RSoundDesc.h"

namespace qx::sound {

// A RIFF "XWMA" file with "fmt " and "data": described, never played. data
// runs from the data payload to the end of the file.
bool readXwma(const rs_ptr<RMemBlock>& file, RSoundDesc& desc);

}
