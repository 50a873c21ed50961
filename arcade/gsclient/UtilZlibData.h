#pragma once

#include <zlib.h>

#include "arcade/gsclient/UtilBase.h"
#include "arcade/gsclient/UtilZlib.h"

namespace util::compression {

class Zlib::Data : public Base {
public:
    Data() = default;
    ~Data() override;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    int32_t run(bool deflating, const uint8_t* in, size_t length, uint8_t* out, size_t& outLength, size_t chunk);
    int32_t cancel();

private:
    // Gives back the stream's memory.
    int32_t end();

    z_stream m_stream{};
    bool m_running = false;
    bool m_deflating = false;
};

}
