#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextEncoding.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// Writes an RJsonValue tree (owned or packed) as a binary rson document.
// By default every element gets its smallest form; the options force the
// other forms, so that fixtures can cover each one the reader accepts.
class RRsonWriter {
public:
    struct Options {
        RTextEncoding encoding = RTextEncoding::UTF16LE;  // strings and keys, 0 to 4
        bool rbinMagic = false;                            // "RBIN" instead of "RSON"
        int minSizeClass = 0;       // raise ints, reals and count headers to at least this class
        bool typedArrays = true;    // arrays of only ints or only reals as typed items
        int arrayOffsetWidth = 0;   // 0 smallest, or 2, 3 or 4 bytes
        int valueOffsetWidth = 0;   // table value offsets: 0 smallest, or 2 or 4 bytes
        int keyOffsetWidth = 0;     // table key offsets likewise
        bool nullOffsets = true;    // Null elements and members as offset 0, else as null elements
    };

    // A requested offset width that an offset does not fit is widened, and
    // each widening is told in notes (when given): a document always reads
    // back as the tree it was written from.
    static std::vector<uint8_t> write(const RJsonValue& root, const Options& options,
                                      std::vector<std::string>* notes = nullptr);
    static std::vector<uint8_t> write(const RJsonValue& root) { return write(root, Options()); }
    // The document in a heap-0 block, as a loaded file would arrive.
    static rs_ptr<RMemBlock> writeBlock(const RJsonValue& root, const Options& options);
    static rs_ptr<RMemBlock> writeBlock(const RJsonValue& root) { return writeBlock(root, Options()); }
};
