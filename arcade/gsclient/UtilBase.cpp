#include "arcade/gsclient/UtilBase.h"

#include <cstdarg>
#include <cstdio>

#include "arcade/gsclient/UtilLog.h"

namespace util {

void Base::logError(const char* function, int line, const char* format, ...) const
{
    if (m_logLevel <= 0)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    report(function, line, "%s", text);
}

}
