/*
 * Builds small model sets in memory, as the bytes of a scene, a model and an animation file, so
 * that tests need no asset files. The three parts fit together through names: the first entry of
 * the node list names the scene node, the model's mesh node and the animated track, so that list
 * must not be empty.
 */
#pragma once

#include "engine/core/RMemBlock.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

#include <string>
#include <vector>

namespace qx::test {

inline std::string bytesOf(const rs_ptr<RMemBlock>& block)
{
    return std::string(reinterpret_cast<const char*>(block->data()), size_t(block->size()));
}

// A model set: a scene with the named plain nodes (the first carries the
// model's one mesh) and a model node; animations move the first node one
// unit a frame.
struct ModelSetFiles {
    static constexpr int32_t kFrames = 30;

    std::vector<std::u16string> nodes{u"arm"};

    std::string scene(const std::u16string& modelFile) const
    {
        using B = RxSceneBuilder;
        RJsonValue root = B::node(u"SCENE", u"r");
        for (const std::u16string& name : nodes)
            B::addChild(root, B::node(u"NULL", name));
        // Index 0 picks the single entry of the file list handed to the document below.
        B::addChild(root, B::model(u"body", 0));
        return bytesOf(B::text(B::document(root, {modelFile})));
    }
    std::string model() const
    {
        RxmodelWriter::Model m = RxmodelWriter::grid(4, false);
        m.nodes[0].name = nodes[0];
        // The texture ids go together with the path list they index, so the model asks for no
        // texture file.
        m.materials[0].textureIds.clear();
        m.nodes[0].normal.clear();
        m.texturePaths.clear();
        return bytesOf(RxmodelWriter::text(RxmodelWriter::document(m)));
    }
    std::string animations(const std::vector<std::u16string>& names) const
    {
        std::vector<RxanimaWriter::Animation> list;
        for (const std::u16string& name : names) {
            RxanimaWriter::Animation a;
            a.name = name;
            RxanimaWriter::Track track{nodes[0], {}};
            // Translation x equals the frame number, so frame 12 puts the node at x = 12 with no
            // rotation and scale 1.
            for (int32_t frame = 0; frame < kFrames; ++frame)
                track.keys.push_back({float(frame), 0, 0, 0, 0, 0, 1, 1, 1});
            a.tracks.push_back(track);
            list.push_back(a);
        }
        return bytesOf(RxmodelWriter::text(RxanimaWriter::document(list, RxanimaWriter::Form::FrameList)));
    }
};

}
