// The rson text reader on arbitrary bytes, in every encoding it reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/RJsonParser.h"
#include "engine/data/RJsonWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string error;
    const RJsonValue v = RJsonParser::parse(data, size, &error, RTextEncoding::DETECT);
    if (v)
        RJsonWriter::write(0, v, RJsonWriter::Options());
    if (size > 0) {
        // The first byte picks an explicit encoding for the rest.
        const RTextEncoding encoding = static_cast<RTextEncoding>(data[0] % 3);
        RJsonParser::parse(data + 1, size - 1, &error, encoding);
    }
    return 0;
}
