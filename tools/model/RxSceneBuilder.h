#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// Builds rxscene documents as RJsonValue trees and writes them as rson text
// or binary. Keys left unset stay out of the document, so that tests reach
// every default; the tables stay editable for documents outside the format.
class RxSceneBuilder {
public:
    // {"@fileType", "@version" (an int), "model", "node"}.
    static RJsonValue document(const RJsonValue& root, const std::vector<std::u16string>& modelPaths = {},
                               int32_t version = 101);
    // A node table with "type" and "aliasName"; an empty alias is left out.
    static RJsonValue node(std::u16string_view type, std::u16string_view aliasName = {});
    // Appends to the node's "children" array, making it on first use.
    static void addChild(RJsonValue& node, const RJsonValue& child);
    static RJsonValue numbers(const std::vector<float>& values);

    static RJsonValue fixed(float value);
    static RJsonValue random(float min, float max);
    static RJsonValue curve(const std::vector<std::array<float, 2>>& points);

    // A MODEL node of the given model id with a blend colour.
    static RJsonValue model(std::u16string_view aliasName, int32_t modelId);
    // A PARTICLE_EMITTER node whose "particle" table sets every key, with
    // each parameter form among its parameters.
    static RJsonValue emitter(std::u16string_view aliasName, float endTime);
    // A scene of every node kind: a NULL root holding a mesh, a model, an
    // emitter, a bone model, a camera, a light and a scene.
    static RJsonValue sample(int32_t version);

    static rs_ptr<RMemBlock> text(const RJsonValue& document);
    static rs_ptr<RMemBlock> binary(const RJsonValue& document);
};
