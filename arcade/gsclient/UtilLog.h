#pragma once

#include <cstdio>
#include <functional>

namespace util {

// The client's log writer. Lines go to the callback when one is set, else to
// the stream, else to standard error. The program sets neither and leaves
// every log level at 0, so nothing is written; tests set a callback.
using LogCallback = std::function<void(const char* line)>;

void setLogCallback(LogCallback callback);
void setLogStream(std::FILE* stream);

// At most 1023 characters of the formatted text.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same after the prefix "<function>: Line<line>  ".
void report(const char* function, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

}
