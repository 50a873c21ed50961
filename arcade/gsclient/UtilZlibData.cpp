#include "arcade/gsclient/UtilZlibData.h"

#include <algorithm>
#include <climits>

namespace util::compression {

namespace {

const char* zlibText(const z_stream& stream) { return stream.msg ? stream.msg : ""; }

}

Zlib::Data::~Data() { end(); }

int32_t Zlib::Data::end()
{
    if (!m_running)
        return Z_OK;
    m_running = false;
    return m_deflating ? deflateEnd(&m_stream) : inflateEnd(&m_stream);
}

int32_t Zlib::Data::cancel()
{
    const int ret = end();
    if (ret != Z_OK && ret != Z_DATA_ERROR) {
        logError("util::compression::Zlib::cancel", __LINE__, "Error: cancel. ret = %d\n", ret);
        return -1;
    }
    return 0;
}

int32_t Zlib::Data::run(bool deflating, const uint8_t* in, size_t length, uint8_t* out, size_t& outLength,
                        size_t chunk)
{
    const char* name = deflating ? "util::compression::Zlib::compress" : "util::compression::Zlib::uncompress";
    if (!in || !out) {
        logError(name, __LINE__, "Error: invalid pointer.\n");
        return -2;
    }
    if (length == 0 || outLength == 0 || chunk == 0) {
        logError(name, __LINE__, "Error: invalid argument.\n");
        return -2;
    }
    end();
    m_stream = z_stream{};
    m_deflating = deflating;
    const int init = deflating ? deflateInit(&m_stream, 6) : inflateInit(&m_stream);
    if (init != Z_OK) {
        logError(name, __LINE__, deflating ? "Error: compress init. ret = %d, %s\n"
                                           : "Error: uncompress init. ret = %d, %s\n",
                 init, zlibText(m_stream));
        return -1;
    }
    m_running = true;
    // zlib counts in 32-bit units: the output is offered in slices too.
    const size_t step = std::min<size_t>(chunk, UINT_MAX);
    size_t fed = 0;
    size_t produced = 0;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        if (m_stream.avail_in == 0 && fed < length) {
            const size_t piece = std::min(step, length - fed);
            m_stream.next_in = const_cast<Bytef*>(in + fed);
            m_stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        if (produced == outLength) {
            logError(name, __LINE__, "Error: Invalid size.\n");
            end();
            return -3;
        }
        const size_t room = std::min<size_t>(outLength - produced, UINT_MAX);
        m_stream.next_out = out + produced;
        m_stream.avail_out = static_cast<uInt>(room);
        const bool last = fed == length;
        ret = deflating ? deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH) : inflate(&m_stream, Z_NO_FLUSH);
        produced += room - m_stream.avail_out;
        const bool stuck = ret == Z_BUF_ERROR && m_stream.avail_out != 0;
        if ((ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) || stuck) {
            // An inflate that has used all input without reaching the end is a truncated stream.
            logError(name, __LINE__, deflating ? "Error: compress. ret = %d, %s\n" : "Error: uncompress. ret = %d, %s\n",
                     ret, zlibText(m_stream));
            end();
            return -1;
        }
    }
    end();
    outLength = produced;
    return 0;
}

}
