#include "arcade/gsclient/UtilLog.h"

#include <cstdarg>
#include <utility>

namespace util {

namespace {

constexpr size_t kLineSize = 1024;

LogCallback& callbackSlot()
{
    static LogCallback callback;
    return callback;
}

std::FILE*& streamSlot()
{
    static std::FILE* stream = nullptr;
    return stream;
}

void emit(const char* line)
{
    if (callbackSlot()) {
        callbackSlot()(line);
        return;
    }
    std::fputs(line, streamSlot() ? streamSlot() : stderr);
}

// Appends to line at used; vsnprintf cuts at the end of the buffer.
size_t append(char (&line)[kLineSize], size_t used, const char* format, va_list args)
{
    if (used >= kLineSize - 1)
        return used;
    const int written = std::vsnprintf(line + used, kLineSize - used, format, args);
    if (written < 0)
        return used;
    return std::min(kLineSize - 1, used + static_cast<size_t>(written));
}

}

void setLogCallback(LogCallback callback) { callbackSlot() = std::move(callback); }

void setLogStream(std::FILE* stream) { streamSlot() = stream; }

void logf(const char* format, ...)
{
    char line[kLineSize] = {};
    va_list args;
    va_start(args, format);
    append(line, 0, format, args);
    va_end(args);
    emit(line);
}

void report(const char* function, int line, const char* format, ...)
{
    char text[kLineSize] = {};
    const int prefix = std::snprintf(text, kLineSize, "%s: Line%d  ", function, line);
    va_list args;
    va_start(args, format);
    append(text, prefix < 0 ? 0 : std::min(kLineSize - 1, static_cast<size_t>(prefix)), format, args);
    va_end(args);
    emit(text);
}

}
