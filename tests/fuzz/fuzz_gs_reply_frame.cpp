// Reply frames from the network: decoded with and without the cipher and the
// compression, a decoded text always matching its announced length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "arcade/gsclient/TarvoHttpData.h"
#include "tests/arcade/gsclient/seeds/GsFuzzKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zn::tarvo::HttpData framers[3];
    static const bool ready = [] {
        for (zn::tarvo::HttpData& framer : framers)
            framer.setParam(1, 0, "SDTK", qx::test::gsFuzzTitleKey(), qx::test::gsFuzzKeyMask());
        framers[1].setEncrypt(false);
        framers[2].setEncrypt(false);
        framers[2].setCompress(false);
        return true;
    }();
    (void)ready;
    const size_t announced =
        size >= 12 ? (size_t(data[8]) << 24) | (size_t(data[9]) << 16) | (size_t(data[10]) << 8) | data[11] : 0;
    for (zn::tarvo::HttpData& framer : framers) {
        std::string out = "unchanged";
        uint16_t status = 0;
        const int32_t result = framer.makeResponseData(std::span<const uint8_t>(data, size), out, status);
        if (result == 0 && status == 0 && size > 16 && out.size() != announced)
            std::abort();
        if (result != 0 && out != "unchanged")
            std::abort();
    }
    return 0;
}
