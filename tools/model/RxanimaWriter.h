#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/RJsonValue.h"

// Builds rxanima documents in each of their three key forms.
class RxanimaWriter {
public:
    enum class Form { FrameList, FlatArrays, Binary, BinaryRZ };

    // position, rotation and scale of one frame.
    using Key = std::array<float, 9>;

    struct Track {
        std::u16string aliasName;
        std::vector<Key> keys;
    };

    struct Animation {
        std::u16string name;
        std::u16string timeMode = u"FRAMES_30";
        std::vector<Track> tracks;
    };

    static RJsonValue document(const std::vector<Animation>& animations, Form form, int32_t version = 102);
};
