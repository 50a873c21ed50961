/*
 * Turns named key tracks into a playable animation and writes its poses to scene nodes. build
 * stores the tracks with their names packed into one block, instantiate looks those names up in a
 * scene and returns an Anima holding pairs of node and track index, and setFrame then writes one
 * key to each bound node. An Anima refers to its prototype and nodes weakly, so setFrame skips a
 * node that is gone and does nothing once the prototype is. With a weight above 0 the key is
 * blended with the node's current transform instead of copied.
 */
#include "engine/scene/RAnimaPrototype.h"

#include <algorithm>

#include "engine/core/RMathUtil.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RNodeNameBlock.h"
#include "engine/scene/RSceneNode.h"

namespace RNodeUtil {

namespace {

constexpr float kFrameRates[] = {120.0f, 100.0f, 60.0f, 50.0f, 48.0f, 30.0f, 25.0f, 24.0f};
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// The difference is brought to between -pi and pi before it is scaled, so the turn does not take
// the long way round. From 3.0 to -3.0 the raw difference is -6.0, which becomes about 0.283; with
// a at 0.5 the result is about 3.14, not 0.
float shorterTurn(float from, float to, float a)
{
    float d = RMathUtil::fmodf(to - from, kTwoPi);
    while (d >= kPi)
        d -= kTwoPi;
    while (d < -kPi)
        d += kTwoPi;
    return from + d * a;
}

// The bound node while it lives, without taking a reference: keys are
// written on the main thread, where no node is midway through its
// destruction, and writing a transform releases nothing.
RNode* liveNode(const RWeakPtr<RNode>& weak)
{
    const RWeakPtrSharedData* record = weak.record();
    return record ? static_cast<RNode*>(record->target()) : nullptr;
}

RVector3 toward(const RVector3& from, const RVector3& to, float a)
{
    return {from.x + (to.x - from.x) * a, from.y + (to.y - from.y) * a, from.z + (to.z - from.z) * a};
}

}

RAnimaPrototype::~RAnimaPrototype()
{
    clear();
}

bool RAnimaPrototype::build(const std::vector<std::pair<std::u16string, rs_ptr<RAnimaOfNode>>>& trackList,
                            int32_t timeMode)
{
    clear();
    if (timeMode < 0 || timeMode >= int32_t(std::size(kFrameRates)))
        return false;
    std::vector<std::u16string> names;
    names.reserve(trackList.size());
    for (const auto& entry : trackList)
        names.push_back(entry.first);
    nameBlock = RNodeNameBlock::make(names);
    if (!nameBlock)
        return false;
    const char16_t* const* namePointers = RNodeNameBlock::pointers(nameBlock);
    for (size_t i = 0; i < trackList.size(); ++i)
        tracks.push_back({trackList[i].second, namePointers[i]});
    this->timeMode = timeMode;
    frameRate = kFrameRates[timeMode];
    return true;
}

rs_ptr<RAnimaPrototype::Anima> RAnimaPrototype::instantiate(const RSceneNode& scene)
{
    std::vector<Anima::Binding> bindings;
    uint32_t frameCount = 0;
    for (uint32_t i = 0; i < trackCount(); ++i) {
        const rs_ptr<RNode> node = scene.findNode(tracks[i].name);
        if (!node)
            continue;
        // A binding is made even when the track pointer is null; it adds nothing to frameCount and
        // setFrame passes over it.
        bindings.push_back({node, i});
        // The longest track sets the frame count: with tracks of 10 and 25 keys it is 25, and the
        // shorter one holds key 9 from frame 10 on.
        if (tracks[i].track)
            frameCount = std::max(frameCount, tracks[i].track->keyCount());
    }
    if (bindings.empty())
        return nullptr;
    rs_ptr<Anima> instance(new Anima);
    instance->prototype = rs_ptr<RAnimaPrototype>(this);
    instance->bindings = std::move(bindings);
    instance->frameCount = frameCount;
    return instance;
}

void RAnimaPrototype::detach(Anima& instance) const
{
    const rs_ptr<RAnimaPrototype> owner = instance.prototype.lock();
    // An instance of another prototype, or one already detached, is left alone.
    if (owner.get() != this)
        return;
    instance.bindings.clear();
    instance.frameCount = 0;
    instance.prototype.reset();
}

void RAnimaPrototype::clear()
{
    tracks.clear();
    nameBlock = nullptr;
}

void RAnimaPrototype::Anima::setFrame(uint32_t frame)
{
    const rs_ptr<RAnimaPrototype> owner = prototype.lock();
    if (!owner)
        return;
    const RNode* snap = liveNode(snapNode);
    for (const Binding& binding : bindings) {
        if (binding.trackIndex >= owner->trackCount())
            continue;
        const RAnimaOfNode* track = owner->tracks[binding.trackIndex].track.get();
        // A track without keys has no pose to show.
        if (!track || track->keys.empty())
            continue;
        // The empty check above keeps keyCount() - 1 from wrapping round to the largest uint32_t.
        const RAnimaOfNode::Key& key = track->keys[std::min(frame, track->keyCount() - 1)];
        RNode* node = liveNode(binding.node);
        if (!node)
            continue;
        // weight is the share of the node's present pose that stays: 0.75 moves it a quarter of
        // the way to the key.
        if (weight > 0.0f)
            blendKey(key, node == snap, 1.0f - weight, *node);
        else
            applyKey(key, *node);
    }
}

float RAnimaPrototype::Anima::getFrameRate() const
{
    const rs_ptr<RAnimaPrototype> owner = prototype.lock();
    return owner ? owner->frameRate : 0.0f;
}

uint32_t RAnimaPrototype::Anima::frameAt(float position)
{
    if (!(position > 0.0f))
        return 0;
    // 4294967040 is the largest float below 2 to the power 32; converting a float of that power or
    // more to uint32_t would be undefined.
    return position < 4294967040.0f ? uint32_t(position) : 4294967040u;
}

void RAnimaPrototype::Anima::applyKey(const RAnimaOfNode::Key& key, RNode& node)
{
    node.setPosition(key.position);
    node.setRotation(key.rotation);
    node.setScale(key.scale);
}

void RAnimaPrototype::Anima::blendKey(const RAnimaOfNode::Key& key, bool snap, float a, RNode& node)
{
    if (node.position != key.position)
        node.setPosition(toward(node.position, key.position, a));
    if (node.rotation != key.rotation) {
        const RVector3& r = node.rotation;
        node.setRotation(snap ? key.rotation
                              : RVector3(shorterTurn(r.x, key.rotation.x, a), shorterTurn(r.y, key.rotation.y, a),
                                         shorterTurn(r.z, key.rotation.z, a)));
    }
    if (node.scale != key.scale)
        node.setScale(toward(node.scale, key.scale, a));
}

}
