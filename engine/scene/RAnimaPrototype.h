#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

class RNode;
class RSceneNode;

namespace RNodeUtil {

// The keys of one node, one per frame: its local transform at that frame.
class RAnimaOfNode : public RObject {
public:
    struct Key {
        RVector3 position;
        RVector3 rotation;  // Euler angles in radians
        RVector3 scale;
    };

    uint32_t keyCount() const { return uint32_t(keys.size()); }

    std::vector<Key> keys;
};

// One animation: a frame rate and the tracks, each with the alias name of
// the node it moves. Its tracks and names never change after build.
class RAnimaPrototype : public RObject {
public:
    struct Track {
        rs_ptr<RAnimaOfNode> track;
        const char16_t* name;  // into nameBlock
    };

    // The prototype bound to the nodes of one scene.
    class Anima : public RObject {
    public:
        struct Binding {
            RWeakPtr<RNode> node;
            uint32_t trackIndex;
        };

        // Every bound node to its track's key at frame, each track clamped
        // to its own last key; tracks without keys and gone nodes skipped.
        void setFrame(uint32_t frame);
        float getFrameRate() const;
        // A frame position truncated to a frame number; below 0 or NaN is
        // frame 0, and positions past the last number hold at it.
        static uint32_t frameAt(float position);
        static void applyKey(const RAnimaOfNode::Key& key, RNode& node);
        // a: the fraction of the way toward the key; rotations turn the
        // shorter way unless snap copies them.
        static void blendKey(const RAnimaOfNode::Key& key, bool snap, float a, RNode& node);

        RWeakPtr<RAnimaPrototype> prototype;
        std::vector<Binding> bindings;
        uint32_t frameCount = 0;
        float weight = 0.0f;  // 0: keys applied directly
        RWeakPtr<RNode> snapNode;
    };

    using NamedList = std::vector<std::pair<std::u16string, rs_ptr<RAnimaPrototype>>>;

    ~RAnimaPrototype() override;

    // Appends one prototype per readable animation of an rxanima document;
    // false, appending nothing, for a wrong type or version, a missing
    // "animaTable" or a key block that is not binary. An animation whose
    // data do not fit its form is left out.
    static bool read(NamedList& list, const RJsonValue& document);
    // "@fileType" "qxlib/animation", "@version" 100 to 102.
    static bool isAnimaDocument(const RJsonValue& document);
    // The vectors of three or more numbers that the frame holds; the rest
    // of the key stays as it was.
    static void readFrame(RAnimaOfNode::Key& key, const RJsonValue& frame);

    // False, leaving the prototype empty, for a time mode outside 0..7 (it
    // has no frame rate) or when the name block cannot be allocated.
    bool build(const std::vector<std::pair<std::u16string, rs_ptr<RAnimaOfNode>>>& trackList, int32_t timeMode);
    // Binds every track whose name the scene finds; null when none does.
    // The instance refers to this prototype weakly, so the prototype must
    // be held through an rs_ptr.
    rs_ptr<Anima> instantiate(const RSceneNode& scene);
    // Empties an instance made from this prototype.
    void detach(Anima& instance) const;
    void clear();

    uint32_t trackCount() const { return uint32_t(tracks.size()); }

    std::vector<Track> tracks;
    rs_ptr<RMemBlock> nameBlock;
    int32_t timeMode = 0;
    float frameRate = 0.0f;
};

}
