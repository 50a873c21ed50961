// Reply texts from the network: the ids the client remembers come only from
// the root control object and never crash the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "arcade/gsclient/TarvoTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const zn::tarvo::Task::ReplyMemory memory = zn::tarvo::Task::readMemory(text);
    // What is remembered is sent back escaped: it can never close its string.
    const std::string echoed = zn::tarvo::Task::jsonString(memory.seqId);
    if (echoed.size() < 2 || echoed.front() != '"' || echoed.back() != '"')
        __builtin_trap();
    return 0;
}
