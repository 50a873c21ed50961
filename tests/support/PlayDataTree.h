#pragma once
// Writers of the play data tree for the field tests: the field set-up file
// and small rxscene scenes of named plain nodes and emitters. Programs that
// use it link qx_tool_rson and qx_tool_model.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/RVector3.h"
#include "engine/data/RJsonValue.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/rson/RRsonWriter.h"

namespace qx::test {

class PlayDataTree {
public:
    explicit PlayDataTree(std::filesystem::path fsroot) : m_root(std::move(fsroot)) {}

    // A node of the scene: a plain node, or an emitter.
    struct SceneNode {
        std::u16string name;
        RVector3 position;
        bool emitter = false;
    };

    // "/spec_win/Fld/FieldSetup.json" holding the records, as binary rson.
    void writeFieldSetup(const std::vector<RJsonValue>& records) const
    {
        RJsonValue root;
        root.setArray();
        for (const RJsonValue& record : records)
            root.push(record);
        const std::vector<uint8_t> bytes = RRsonWriter::write(root);
        write("/spec_win/Fld/FieldSetup.json", std::string(bytes.begin(), bytes.end()));
    }

    // An rxscene at the engine path whose SCENE root holds the nodes, each
    // with its position and a scale of 1 (the reader's default is 0).
    void writeScene(const std::string& enginePath, const std::vector<SceneNode>& nodes) const
    {
        RJsonValue root = RxSceneBuilder::node(u"SCENE", u"root");
        root.set(u"scale", RxSceneBuilder::numbers({1.0f, 1.0f, 1.0f}));
        for (const SceneNode& n : nodes) {
            RJsonValue node = n.emitter ? RxSceneBuilder::emitter(n.name, 1.0f) : RxSceneBuilder::node(u"NULL", n.name);
            node.set(u"position", RxSceneBuilder::numbers({n.position.x, n.position.y, n.position.z}));
            node.set(u"scale", RxSceneBuilder::numbers({1.0f, 1.0f, 1.0f}));
            RxSceneBuilder::addChild(root, node);
        }
        const rs_ptr<RMemBlock> text = RxSceneBuilder::text(RxSceneBuilder::document(root));
        write(enginePath, std::string(reinterpret_cast<const char*>(text->data()), size_t(text->size())));
    }

    void write(const std::string& enginePath, const std::string& bytes) const
    {
        const std::filesystem::path file = m_root / enginePath.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_root;
};

}
