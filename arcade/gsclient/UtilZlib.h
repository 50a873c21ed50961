#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "arcade/gsclient/UtilBase.h"

namespace util::compression {

// Whole-buffer zlib streams (deflate level 6, zlib format), fed in chunks
// into an output buffer of the caller's size.
class Zlib : public Base {
public:
    static constexpr const char* kBanner = "Util_ZlibCompression Build:Dec 11 2019 20:12:28 ($Rev$)\n";

    // One stream and the buffers it works on.
    class Data;

    Zlib();
    ~Zlib() override;
    void setLogLevel(int32_t level) override;

    // outLength: the capacity of out on entry, the bytes written on success.
    // 0; -2 null pointers or zero sizes, -3 output full before the end of
    // the stream, -1 a zlib error.
    int32_t compress(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength, size_t chunk);
    int32_t uncompress(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength, size_t chunk);
    // Ends a running stream; 0, or -1 on a zlib error.
    int32_t cancel();

private:
    std::unique_ptr<Data> m_data;
};

}
