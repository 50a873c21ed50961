// The binary rson reader on arbitrary bytes: every element, key and binary
// that the document offers is read.
#include <cstddef>
#include <cstdint>

#include "engine/data/RJsonUtil.h"
#include "engine/data/RRson.h"
#include "tests/fuzz/FuzzBlock.h"

namespace {

// Containers may share children, so a small document can stand for a huge
// tree: the walk stops after a budget of values. Its depth is the reader's
// own nesting limit.
void walk(const RJsonValue& v, int& budget)
{
    if (--budget < 0)
        return;
    v.toString();
    if (const rs_ptr<RMemBlock> b = v.binary()) {
        volatile uint8_t sink = 0;
        for (int32_t i = 0; i < b->size(); ++i)
            sink = static_cast<uint8_t>(sink + b->data()[i]);
    }
    if (v.type() == RJsonValue::Array) {
        RJsonValue::ArrayIterator it = v.arrayBegin();
        for (int32_t i = 0; i < v.count() && i < 256; ++i) {
            walk((it++).value(), budget);
            v.at(i);
        }
    } else if (v.type() == RJsonValue::Table) {
        int n = 0;
        for (auto it = v.tableBegin(), end = v.tableEnd(); !(it == end) && n < 256; ++it, ++n) {
            v.get(it.key());
            walk(it.value(), budget);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    if (!block)
        return 0;
    int budget = 5000;
    walk(RRson::parseDocument(block), budget);
    return 0;
}
