#pragma once

#include <cstdint>
#include <string>

// A clip identifier of a kind: the motion index of its Dax models and the
// clip name of its scene models.
struct TovAnimClip {
    int32_t id = 0;
    const char16_t* name = u"";
};

// A clip request of the kind routines, played by CTovEnemy::playAnimation.
struct TovAnimEntry {
    int32_t motionIndex = 0;
    // Negative plays backwards from the end.
    float speed = 1.0f;
    // -1 plays; 0 or more holds this position (the adapter time of a scene
    // model, a fraction of the motion of a Dax model).
    float frame = -1.0f;
    uint8_t loop = 1;
    // Cross-fade frames when a scene model's clip changes.
    int32_t blend = 0;
    std::u16string clipName;

    void assign(const TovAnimClip& clip, float playSpeed, uint8_t loops, int32_t blendFrames)
    {
        assignNamed(clip.id, playSpeed, clip.name, loops, blendFrames);
    }
    void assignNamed(int32_t id, float playSpeed, const char16_t* name, uint8_t loops, int32_t blendFrames)
    {
        motionIndex = id;
        clipName = name;
        speed = playSpeed;
        frame = -1.0f;
        loop = loops;
        blend = blendFrames;
    }
    void assignFrame(const TovAnimClip& clip, float heldFrame, int32_t blendFrames)
    {
        assignNamedFrame(clip.id, heldFrame, clip.name, blendFrames);
    }
    void assignNamedFrame(int32_t id, float heldFrame, const char16_t* name, int32_t blendFrames)
    {
        motionIndex = id;
        clipName = name;
        speed = 0.0f;
        frame = heldFrame;
        loop = 1;
        blend = blendFrames;
    }
};
