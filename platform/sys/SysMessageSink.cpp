/*
 * Joins a message into one string, ends it with a newline and writes it to stderr in one call.
 */
#include "platform/sys/SysMessageSink.h"

#include <cstdio>

namespace qx::sys {

void writeMessageToStderr(const std::string& kind, const std::string& caption, const std::string& text) {
    std::string out = "[" + kind + "] " + caption + "\n" + text;
    if (out.empty() || out.back() != '\n')
        out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

}
