// "joystick.ini" on arbitrary bytes: the document reader, then the
// configuration applied to a default input.
#include <cstddef>
#include <cstdint>

#include "engine/data/RJsonUtil.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RInputManager.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RInputManager manager;
    static RDefaultInput input;
    RInputConfig::parse(RJsonUtil::parse(qx::fuzz::blockOf(data, size)));
    return 0;
}
