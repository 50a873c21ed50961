#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextEncoding.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// Writes RJsonValue trees as rson text: tab indentation, sorted keys, short
// scalar arrays on one line, and binaries as "$binary" tables.
class RJsonWriter {
public:
    struct Options {
        std::u16string newline;
        // Set by the writer for the values of table members.
        bool bracketOnOwnLine = false;
        bool compressBinaries = false;
        bool commaAfterEvery = false;
    };

    struct Member {
        std::u16string key;
        RJsonValue value;
    };

    // Arrays write at most this many scalars on one line.
    static constexpr int kScalarRun = 8;

    // The text of a value. A value whose arrays and tables nest deeper than
    // RJsonValue::kMaxDepth (a tree built so, or one that holds itself)
    // cannot be written: the result is then empty, which no written value
    // ever is.
    static std::u16string write(int level, const RJsonValue& value, const Options& options);

    // The whole document: the header line (the given text, or the generated
    // one naming the application) when header is set, the value, a final
    // newline. With a header it is in the rson style: a comma after every
    // element. Empty when the value cannot be written.
    static std::u16string writeDocument(const RJsonValue& value, bool header, const std::u16string& newline,
                                        const std::optional<std::u16string>& headerText, bool compress);

    // The document as a file image in the encoding (0 to 5), optionally
    // after its byte-order mark; null for another encoding and for a value
    // that cannot be written.
    static rs_ptr<RMemBlock> writeFile(const RJsonValue& value, RTextEncoding encoding, bool header,
                                       const std::u16string& newline,
                                       const std::optional<std::u16string>& headerText, bool compress,
                                       bool byteOrderMark);

    static void indent(std::u16string& out, int level);
    // The number of consecutive null, bool, int or real elements from
    // index on, at most kScalarRun.
    static int scalarRun(std::span<const RJsonValue> items, size_t index);

private:
    template <typename Sink>
    class Emitter;
    template <typename Sink>
    static bool writeDocumentTo(Sink& sink, const RJsonValue& value, bool header, const std::u16string& newline,
                                const std::optional<std::u16string>& headerText, bool compress);
};
