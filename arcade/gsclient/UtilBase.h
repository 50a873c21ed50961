#pragma once

#include <cstdint>

namespace util {

// The common base of the client's modules: a log level (0 writes nothing,
// above 0 writes error lines through the log writer).
class Base {
public:
    static constexpr const char* kBanner = "Util_Base Build:Dec 11 2019 20:14:26 ($Rev$)\n";

    Base() = default;
    virtual ~Base() = default;

    int32_t logLevel() const { return m_logLevel; }
    // Modules that own others pass the level on to them.
    virtual void setLogLevel(int32_t level) { m_logLevel = level; }

protected:
    // An error line through util::report, only with a log level above 0.
    void logError(const char* function, int line, const char* format, ...) const
        __attribute__((format(printf, 4, 5)));

private:
    int32_t m_logLevel = 0;
};

}
