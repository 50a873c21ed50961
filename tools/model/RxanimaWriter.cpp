/*
 * Turns animations into one rxanima value tree, with the keys stored as per-frame tables, as flat
 * number arrays, or as byte offsets into one binary block. document walks the animations and their
 * tracks, and frameArray builds the key data of each track. The binary forms append their floats
 * to a single bin vector shared by the whole document, so offsets run on across tracks and
 * animations. The block is therefore made only after the last track and stored as xBin, raw or
 * compressed.
 */
#include "tools/model/RxanimaWriter.h"

#include <cstring>

#include "engine/data/RCompressUtil.h"
#include "tools/rson/JsonTrees.h"

namespace {

// The order must match the layout of Key: part p starts at float 3 * p, so rotate takes floats 3
// to 5.
constexpr const char16_t* kParts[3] = {u"position", u"rotate", u"scale"};

RJsonValue vector3(const RxanimaWriter::Key& key, int32_t part)
{
    RJsonValue v = jsonArray();
    for (int32_t c = 0; c < 3; ++c)
        v.push(RJsonValue(key[size_t(3 * part + c)]));
    return v;
}

// The frame table of one track; the binary forms append the floats to bin.
RJsonValue frameArray(const RxanimaWriter::Track& track, RxanimaWriter::Form form, std::vector<uint8_t>& bin)
{
    using Form = RxanimaWriter::Form;
    if (form == Form::FrameList) {
        RJsonValue frames = jsonArray();
        for (const RxanimaWriter::Key& key : track.keys) {
            RJsonValue frame = jsonTable();
            for (int32_t p = 0; p < 3; ++p)
                frame.set(kParts[p], vector3(key, p));
            frames.push(frame);
        }
        return frames;
    }
    RJsonValue frames = jsonTable();
    for (int32_t p = 0; p < 3; ++p) {
        if (form == Form::FlatArrays) {
            RJsonValue values = jsonArray();
            for (const RxanimaWriter::Key& key : track.keys)
                for (int32_t c = 0; c < 3; ++c)
                    values.push(RJsonValue(key[size_t(3 * p + c)]));
            frames.set(kParts[p], values);
            continue;
        }
        // The offset is taken before this part's floats are appended. A first track of two keys
        // gets 0, 24 and 48, as each part adds 12 bytes per key.
        frames.set(kParts[p], RJsonValue(int32_t(bin.size())));
        for (const RxanimaWriter::Key& key : track.keys) {
            const size_t at = bin.size();
            // Growing the vector can move its storage, so the target address is worked out again
            // after each resize.
            bin.resize(at + 12);
            std::memcpy(bin.data() + at, &key[size_t(3 * p)], 12);
        }
    }
    return frames;
}

}

RJsonValue RxanimaWriter::document(const std::vector<Animation>& animations, Form form, int32_t version)
{
    std::vector<uint8_t> bin;
    RJsonValue animaTable = jsonTable();
    for (const Animation& animation : animations) {
        RJsonValue nodes = jsonArray();
        for (const Track& track : animation.tracks) {
            RJsonValue node = jsonTable();
            node.set(u"aliasName", RJsonValue(std::u16string_view(track.aliasName)));
            // A frame list shows its count by its length, but a byte offset says nothing of how
            // many frames follow it.
            if (form != Form::FrameList)
                node.set(u"frameCount", RJsonValue(int32_t(track.keys.size())));
            node.set(u"frameArray", frameArray(track, form, bin));
            nodes.push(node);
        }
        RJsonValue entry = jsonTable();
        entry.set(u"timeMode", RJsonValue(std::u16string_view(animation.timeMode)));
        entry.set(u"animaOfNodeArray", nodes);
        animaTable.set(animation.name, entry);
    }
    RJsonValue doc = jsonTable();
    doc.set(u"@fileType", RJsonValue(u"qxlib/animation"));
    doc.set(u"@version", RJsonValue(version));
    doc.set(u"animaTable", animaTable);
    const bool binary = form == Form::Binary || form == Form::BinaryRZ;
    doc.set(u"isArrayBuffer", RJsonValue(form != Form::FrameList));
    doc.set(u"isBinaryBuffer", RJsonValue(binary));
    doc.set(u"isBinaryCompress", RJsonValue(form == Form::BinaryRZ));
    if (binary) {
        // The compressed block comes back already filled, while the raw one is only allocated here
        // and gets its bytes below.
        rs_ptr<RMemBlock> block = form == Form::BinaryRZ ? RCompressUtil::compressRZ(bin.size(), bin.data())
                                                         : RMemBlock_heap::create(0, int32_t(bin.size()), 4);
        if (form == Form::Binary && !bin.empty())
            std::memcpy(block->data(), bin.data(), bin.size());
        RJsonValue xBin;
        xBin.setBinary(block);
        doc.set(u"xBin", xBin);
    }
    return doc;
}
