/*
 * Turns a value tree into one binary rson document by walking it depth first and handing the
 * values to a builder that appends elements. Data flows upward as positions: a container first has
 * its children written, collects the positions they return and passes those on as its own offsets.
 * The position of the outermost value ends up as the root given to the builder's finish, which
 * must come last. The options are read during the walk and decide between typed and offset arrays,
 * null offsets and null elements, and the sizes asked for.
 */
#include "tools/rson/RRsonWriter.h"

#include <algorithm>
#include <cstring>

#include "tools/rson/RRsonBuilder.h"

namespace {

class TreeWriter {
public:
    TreeWriter(RRsonBuilder& out, const RRsonWriter::Options& options) : m_out(out), m_options(options) {}

    // The position of the element written for value; 0 for a Null that is
    // stored as a null offset.
    uint32_t element(const RJsonValue& value, bool asChild)
    {
        const int cls = m_options.minSizeClass;
        switch (value.type()) {
        case RJsonValue::Null:
            // Position 0 stands for a null child inside a container. A root has no container to
            // hold that offset, so it gets a real null element even when nullOffsets is set.
            return asChild && m_options.nullOffsets ? 0 : m_out.null();
        case RJsonValue::Bool:
            return m_out.boolean(value.toBool());
        case RJsonValue::Int:
            return m_out.integer(value.toInt(), cls);
        case RJsonValue::Real:
            return m_out.real(value.toReal(), cls);
        case RJsonValue::String:
            return m_out.string(std::u16string_view(value.stringData(), static_cast<size_t>(value.stringLength())),
                                cls);
        case RJsonValue::Binary: {
            // The local reference keeps the block alive while the span below points into its
            // bytes.
            const rs_ptr<RMemBlock> block = value.binary();
            // A binary value without a block becomes an empty binary element, so it keeps its type
            // instead of turning into null.
            if (!block)
                return m_out.binary({}, cls);
            return m_out.binary(std::span<const uint8_t>(block->data(), static_cast<size_t>(block->size())), cls);
        }
        case RJsonValue::Array:
            return array(value);
        case RJsonValue::Table:
            return table(value);
        }
        return m_out.null();
    }

private:
    uint32_t array(const RJsonValue& value)
    {
        std::vector<RJsonValue> items;
        RJsonValue::ArrayIterator it = value.arrayBegin();
        for (int32_t i = 0; i < value.count(); ++i, ++it)
            items.push_back(it.value());
        const int cls = m_options.minSizeClass;
        // An empty array takes the offset path: all_of is true for an empty range, and the minimum
        // and maximum read below would then not exist.
        if (m_options.typedArrays && !items.empty()) {
            // One item of another type rules out the typed form, so [1, 2.5] fails both tests and
            // is written as an offset array.
            auto all = [&](RJsonValue::Type t) {
                return std::all_of(items.begin(), items.end(), [t](const RJsonValue& v) { return v.type() == t; });
            };
            if (all(RJsonValue::Int)) {
                std::vector<int32_t> ints;
                for (const RJsonValue& v : items)
                    ints.push_back(v.toInt());
                // Picks the narrowest form that holds the whole range: [1, 2, 255] fits UInt8, [0,
                // 256] needs UInt16, and [-1, 5] needs Int32 because the two narrow forms are
                // unsigned.
                const auto [lo, hi] = std::minmax_element(ints.begin(), ints.end());
                RRsonBuilder::Typed form = RRsonBuilder::Typed::Int32;
                if (*lo >= 0 && *hi <= 0xFF)
                    form = RRsonBuilder::Typed::UInt8;
                else if (*lo >= 0 && *hi <= 0xFFFF)
                    form = RRsonBuilder::Typed::UInt16;
                return m_out.intArray(ints, form, cls);
            }
            if (all(RJsonValue::Real)) {
                std::vector<float> reals;
                for (const RJsonValue& v : items)
                    reals.push_back(v.toReal());
                return m_out.floatArray(reals, cls);
            }
        }
        std::vector<uint32_t> children;
        children.reserve(items.size());
        for (const RJsonValue& v : items)
            children.push_back(element(v, true));
        return m_out.offsetArray(children, m_options.arrayOffsetWidth, cls);
    }

    uint32_t table(const RJsonValue& value)
    {
        std::vector<RRsonBuilder::Member> members;
        for (RJsonValue::TableIterator it = value.tableBegin(), end = value.tableEnd(); !(it == end); ++it) {
            const RJsonValue member = it.value();
            // Writes the member's value, with everything below it, before the table itself exists;
            // the builder puts the members in hash order later.
            members.push_back(RRsonBuilder::Member{it.key(), element(member, true)});
        }
        return m_out.table(members, m_options.valueOffsetWidth, m_options.keyOffsetWidth, m_options.minSizeClass);
    }

    RRsonBuilder& m_out;
    const RRsonWriter::Options& m_options;
};

} // namespace

std::vector<uint8_t> RRsonWriter::write(const RJsonValue& root, const Options& options,
                                        std::vector<std::string>* notes)
{
    RRsonBuilder out(options.encoding);
    TreeWriter writer(out, options);
    const uint32_t rootPos = writer.element(root, false);
    // Widenings are noted while containers are written, so the notes are complete only after the
    // walk. The assignment replaces whatever the caller's vector held.
    if (notes)
        *notes = out.notes();
    return out.finish(rootPos, options.rbinMagic ? "RBIN" : "RSON");
}

rs_ptr<RMemBlock> RRsonWriter::writeBlock(const RJsonValue& root, const Options& options)
{
    const std::vector<uint8_t> bytes = write(root, options);
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    // A failed allocation is passed on to the caller as a null block.
    if (block && !bytes.empty())
        std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}
