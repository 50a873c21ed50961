// Reading rxanima documents in their frame-list, flat-array and binary forms.
#include <cstring>

#include "engine/data/RCompressUtil.h"
#include "engine/scene/RAnimaPrototype.h"
#include "engine/scene/RNodeNames.h"

namespace RNodeUtil {

namespace {

using TrackList = std::vector<std::pair<std::u16string, rs_ptr<RAnimaOfNode>>>;

// The same index selects a name here and a Key member in part(), so the two orders must match: 1
// is both u"rotate" and rotation.
constexpr const char16_t* kParts[3] = {u"position", u"rotate", u"scale"};

RVector3& part(RAnimaOfNode::Key& key, int32_t i)
{
    return i == 0 ? key.position : i == 1 ? key.rotation : key.scale;
}

// A flag counts only as a JSON true; a number or a string reads as false.
bool isTrue(const RJsonValue& value)
{
    return value.type() == RJsonValue::Bool && value.toBool();
}

// How a document stores its keys: neither flag means a list of frames per track, arrays alone
// means flat number arrays, and both mean offsets into keyBlock. read does not set binary without
// arrays.
struct Form {
    bool arrays = false;
    bool binary = false;
    rs_ptr<RMemBlock> keyBlock;
};

// The frame count of the flat and binary forms; -1 when it is missing.
int32_t frameCountOf(const RJsonValue& track, const RJsonValue& frames)
{
    const RJsonValue count = track.get(u"frameCount");
    if (frames.type() != RJsonValue::Table || count.type() != RJsonValue::Int || count.toInt() < 0)
        return -1;
    return count.toInt();
}

// working carries over from frame to frame, and from one track and animation to the next, because
// read keeps a single one for the whole document. A frame that gives only a rotation thus repeats
// the last position and scale read.
rs_ptr<RAnimaOfNode> frameListTrack(const RJsonValue& frames, RAnimaOfNode::Key& working)
{
    if (frames.type() != RJsonValue::Array)
        return nullptr;
    rs_ptr<RAnimaOfNode> track(new RAnimaOfNode());
    track->keys.resize(size_t(frames.count()));
    RJsonValue::ArrayIterator it = frames.arrayBegin();
    for (RAnimaOfNode::Key& key : track->keys) {
        RAnimaPrototype::readFrame(working, *it);
        key = working;
        ++it;
    }
    return track;
}

// Each part is one array holding x, y, z of frame 0, then of frame 1 and so on, so 2 frames need
// exactly 6 numbers in each of the three arrays.
rs_ptr<RAnimaOfNode> flatTrack(const RJsonValue& track, const RJsonValue& frames)
{
    const int32_t count = frameCountOf(track, frames);
    if (count < 0)
        return nullptr;
    RJsonValue parts[3];
    for (int32_t i = 0; i < 3; ++i) {
        parts[i] = frames.get(kParts[i]);
        // The product is taken in 64 bits, since 3 times a large int32_t count would overflow.
        if (parts[i].type() != RJsonValue::Array || int64_t(parts[i].count()) != 3 * int64_t(count))
            return nullptr;
    }
    rs_ptr<RAnimaOfNode> out(new RAnimaOfNode());
    out->keys.resize(size_t(count));
    for (int32_t i = 0; i < 3; ++i) {
        RJsonValue::ArrayIterator it = parts[i].arrayBegin();
        for (RAnimaOfNode::Key& key : out->keys) {
            RVector3& v = part(key, i);
            v.x = (*it).toReal();
            ++it;
            v.y = (*it).toReal();
            ++it;
            v.z = (*it).toReal();
            ++it;
        }
    }
    return out;
}

// Every range must lie inside the key block before any key is made.
rs_ptr<RAnimaOfNode> binaryTrack(const RJsonValue& track, const RJsonValue& frames, const rs_ptr<RMemBlock>& keyBlock)
{
    const int32_t count = frameCountOf(track, frames);
    if (count < 0 || !keyBlock)
        return nullptr;
    // One vector takes 12 bytes, three 4-byte floats, so 10 frames need 120 bytes per part; in a
    // block of 300 bytes the last offset that fits is 180.
    const int64_t length = 12 * int64_t(count);
    const uint8_t* ranges[3];
    for (int32_t i = 0; i < 3; ++i) {
        const RJsonValue offset = frames.get(kParts[i]);
        if (offset.type() != RJsonValue::Int)
            return nullptr;
        const int64_t at = offset.toInt();
        if (at < 0 || at + length > int64_t(keyBlock->size()))
            return nullptr;
        ranges[i] = keyBlock->data() + at;
    }
    rs_ptr<RAnimaOfNode> out(new RAnimaOfNode());
    out->keys.resize(size_t(count));
    for (int32_t i = 0; i < 3; ++i) {
        const uint8_t* from = ranges[i];
        for (RAnimaOfNode::Key& key : out->keys) {
            RVector3& v = part(key, i);
            // The offset need not be a multiple of 4, so the floats are copied as bytes rather
            // than read through a float pointer that might be misaligned.
            std::memcpy(&v.x, from, 4);
            std::memcpy(&v.y, from + 4, 4);
            std::memcpy(&v.z, from + 8, 4);
            from += 12;
        }
    }
    return out;
}

// False when any track does not fit the form: the animation is left out.
bool readTracks(const RJsonValue& nodes, const Form& form, RAnimaOfNode::Key& working, TrackList& tracks)
{
    RJsonValue::ArrayIterator it = nodes.arrayBegin();
    for (int32_t n = 0; n < nodes.count(); ++n, ++it) {
        const RJsonValue element = *it;
        if (element.type() != RJsonValue::Table)
            return false;
        const RJsonValue frames = element.get(u"frameArray");
        // Only the frame-list form uses working; the other two set all three parts of every key.
        const rs_ptr<RAnimaOfNode> track = !form.arrays ? frameListTrack(frames, working)
                                           : form.binary ? binaryTrack(element, frames, form.keyBlock)
                                                         : flatTrack(element, frames);
        // Tracks appended before the failure stay in the list, so the caller must drop it on
        // false, as read does.
        if (!track)
            return false;
        tracks.emplace_back(element.get(u"aliasName").toString(), track);
    }
    return true;
}

}

bool RAnimaPrototype::isAnimaDocument(const RJsonValue& document)
{
    const RJsonValue version = document.get(u"@version");
    return document.get(u"@fileType").stringView() == u"qxlib/animation" && version.type() == RJsonValue::Int &&
           version.toInt() >= 100 && version.toInt() <= 102;
}

void RAnimaPrototype::readFrame(RAnimaOfNode::Key& key, const RJsonValue& frame)
{
    for (int32_t i = 0; i < 3; ++i) {
        const RJsonValue v = frame.get(kParts[i]);
        if (v.type() != RJsonValue::Array || v.count() <= 2)
            continue;
        part(key, i) = {v.at(0).toReal(), v.at(1).toReal(), v.at(2).toReal()};
    }
}

// The checks run from the document inward: a fault in the header or the key block's type fails the
// whole call before anything is appended, while an animation that cannot be read is only skipped.
// A document can therefore succeed and still add no prototype.
bool RAnimaPrototype::read(NamedList& list, const RJsonValue& document)
{
    if (!isAnimaDocument(document))
        return false;
    const RJsonValue table = document.get(u"animaTable");
    if (!table)
        return false;
    Form form;
    form.arrays = isTrue(document.get(u"isArrayBuffer"));
    form.binary = form.arrays && isTrue(document.get(u"isBinaryBuffer"));
    // The block is required whenever the binary flag is set, even if isArrayBuffer is not, though
    // only the binary form reads it.
    if (isTrue(document.get(u"isBinaryBuffer"))) {
        const RJsonValue bin = document.get(u"xBin");
        if (bin.type() != RJsonValue::Binary)
            return false;
        form.keyBlock = bin.binary();
        // A malformed block leaves no key data: every binary animation drops.
        if (form.keyBlock && isTrue(document.get(u"isBinaryCompress")))
            form.keyBlock = RCompressUtil::isRZBlock(form.keyBlock)
                                ? RCompressUtil::uncompressRZBlock(form.keyBlock, true, 0, 0, 4,
                                                                   RMemBlock_heap::create)
                                : nullptr;
    }
    // An animaTable that is present but not a table counts as holding no animations, which is a
    // success.
    if (table.type() != RJsonValue::Table)
        return true;

    RAnimaOfNode::Key working{};
    for (RJsonValue::TableIterator it = table.tableBegin(); !(it == table.tableEnd()); ++it) {
        const RJsonValue animation = it.value();
        if (animation.type() != RJsonValue::Table)
            continue;
        const int32_t timeMode = timeModeFromName(animation.get(u"timeMode").stringView());
        if (timeMode == kTimeModeUnknown)
            continue;
        const RJsonValue nodes = animation.get(u"animaOfNodeArray");
        if (nodes.type() != RJsonValue::Array)
            continue;
        TrackList tracks;
        if (!readTracks(nodes, form, working, tracks))
            continue;
        rs_ptr<RAnimaPrototype> prototype(new RAnimaPrototype());
        prototype->build(tracks, timeMode);
        // The table key becomes the animation's name in the list.
        list.emplace_back(it.key(), prototype);
    }
    return true;
}

}
