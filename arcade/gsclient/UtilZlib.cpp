#include "arcade/gsclient/UtilZlib.h"

#include "arcade/gsclient/UtilZlibData.h"

namespace util::compression {

Zlib::Zlib() : m_data(std::make_unique<Data>()) {}

Zlib::~Zlib() = default;

void Zlib::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_data->setLogLevel(level);
}

int32_t Zlib::compress(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength, size_t chunk)
{
    return m_data->run(true, in, length, out, outLength, chunk);
}

int32_t Zlib::uncompress(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength, size_t chunk)
{
    return m_data->run(false, in, length, out, outLength, chunk);
}

int32_t Zlib::cancel() { return m_data->cancel(); }

}
