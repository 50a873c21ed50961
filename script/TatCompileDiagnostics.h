#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The error and warning reports of one compilation, written to stderr as
// UTF-8 lines, with the counts they raise.
class TatCompileDiagnostics {
public:
    // The error count that ends a compilation.
    static constexpr int32_t kErrorStop = 100;

    explicit TatCompileDiagnostics(std::u16string path);

    // line: the source line, or none for a report without a position.
    // Throws tss_fatal_parse_error once the error count reaches kErrorStop.
    void reportError(int32_t code, std::optional<int32_t> line, std::optional<std::u16string_view> argument);
    void reportWarning(int32_t code, int32_t line);

    int32_t errorCount() const { return m_errorCount; }
    int32_t warningCount() const { return m_warningCount; }

private:
    void writeError(int32_t code, std::optional<int32_t> line, std::optional<std::u16string_view> argument) const;

    std::u16string m_path;
    int32_t m_errorCount = 0;
    int32_t m_warningCount = 0;
};
