#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/RJsonValue.h"

namespace qx::tools {

// Writes "SceneAnimeDef" documents: scene-node animation definitions.
struct SceneAnimeDefWriter {
    // Key arrays by channel name ("x", "u", "r", ...), and "interpolation".
    struct Table {
        std::vector<std::pair<std::u16string, std::vector<float>>> keys;
        std::u16string interpolation = u"STEP";
        // "blendMode" names of a colour table; empty writes none.
        std::vector<std::u16string> blendModes;
    };
    struct Entry {
        std::u16string nodeName;
        std::optional<Table> srtAnime;
        std::optional<Table> uvAnime;
        std::optional<Table> colorAnime;
        float frameCount = 1.0f;
        bool loop = false;
        float animeSpeed = 1.0f;
    };
    struct Document {
        std::u16string fileType = u"SceneAnimeDef";
        int32_t version = 100;
        std::vector<Entry> entries;
    };

    static RJsonValue value(const Document& document);
    static std::string text(const Document& document);
};

}
