#pragma once
// A creature's scene model set under "/spec_win/Enemy/<name>/": a scene of
// named plain nodes (bones such as "N:locator1" or "B:mouth", no mesh, so no
// graphics context is needed) and clips of chosen lengths over its first
// node. Programs that use it link qx_tool_rson and qx_tool_model.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PlayDataTree.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace qx::test {

class EnemyModelFixture {
public:
    using Clip = std::pair<std::u16string, int32_t>;

    // Writes the set; returns its path group as the enemy table names it
    // (below "/spec_win"): folder, model, scene, clips.
    static std::vector<std::u16string> write(const std::filesystem::path& fsroot, const std::string& name,
                                             const std::vector<std::u16string>& bones,
                                             const std::vector<Clip>& clips)
    {
        const std::string folder = "/spec_win/Enemy/" + name + "/";
        const PlayDataTree tree(fsroot);
        std::vector<PlayDataTree::SceneNode> nodes;
        for (const std::u16string& bone : bones)
            nodes.push_back({bone, {}});
        tree.writeScene(folder + name + ".rxscene", nodes);
        std::vector<RxanimaWriter::Animation> animations;
        for (const auto& [clipName, frames] : clips) {
            RxanimaWriter::Animation a;
            a.name = clipName;
            RxanimaWriter::Track track{bones.empty() ? u"root" : bones.front(), {}};
            for (int32_t f = 0; f < frames; ++f)
                track.keys.push_back({float(f), 1, 0, 0, 0, 0, 1, 1, 1});
            a.tracks.push_back(track);
            animations.push_back(a);
        }
        const rs_ptr<RMemBlock> text =
            RxmodelWriter::text(RxanimaWriter::document(animations, RxanimaWriter::Form::FrameList));
        tree.write(folder + name + ".rxanima", std::string(reinterpret_cast<const char*>(text->data()),
                                                           size_t(text->size())));
        const std::u16string base = u"/Enemy/" + std::u16string(name.begin(), name.end()) + u"/";
        const std::u16string file = base + std::u16string(name.begin(), name.end());
        return {base, file + u".rxmodel", file + u".rxscene", file + u".rxanima"};
    }
};

} // namespace qx::test
