/*
 * Builds a small scene and two animation documents and writes them through PlayDataTree under the
 * given root. write() first settles the length of each clip, then has clip() make the animations
 * and text() turn the finished documents into strings. It keeps no state between calls.
 */
#pragma once

// The heroine's model set under "/spec_win/Play/Play00/": a scene of her
// four bones as plain nodes (no mesh, so no graphics context is needed),
// her clips in "unit_model_01.rxanima" and the arm layer's "play_arm".
// Programs that use it link qx_tool_rson and qx_tool_model.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PlayDataTree.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace qx::test {

class HeroineModelFixture {
public:
    // Ends in a slash because file names are appended directly.
    static constexpr const char* kFolder = "/spec_win/Play/Play00/";

    // The main animation document holds these clips in this order.
    static constexpr const char16_t* kClips[] = {
        u"play_std", u"play_arm", u"play_run", u"play_jump", u"play_sit", u"play_ladder", u"play_ladtop",
        u"play_climb", u"play_air", u"play_throw-fr", u"play_throw-up", u"play_throw-dw", u"play_dance-piyo",
        u"play_down-piyo", u"play_dead2", u"play_fry_Right_dead1", u"play_fry_Left_dead1", u"play_fry_Right_dead2",
        u"play_fry_Left_dead2", u"play_fry_Right_dead3", u"play_fry_Left_dead3", u"play_press2", u"play_press",
        u"play_door", u"play_catch", u"play_walk", u"play_down", u"play_down2", u"play_stretch01",
        u"play_stretch02_L", u"play_stretch02_R", u"play_stretch03_L", u"play_stretch03_R", u"play_fry",
        u"play_fry_std", u"play_fry_re"};

    // Every clip `frames` long, but those `lengths` names.
    static void write(const std::filesystem::path& fsroot, int32_t frames,
                      const std::vector<std::pair<std::u16string, int32_t>>& lengths = {})
    {
        std::vector<std::pair<std::u16string, int32_t>> clips;
        for (const char16_t* name : kClips) {
            // With frames = 10 and lengths {{u"play_run", 4}}, play_run gets 4 and the others 10.
            // If a name is given twice the last entry wins, and a name that is not in kClips has
            // no effect.
            int32_t n = frames;
            for (const auto& [named, length] : lengths)
                n = named == name ? length : n;
            clips.emplace_back(name, n);
        }
        const PlayDataTree tree(fsroot);
        const std::string folder = kFolder;
        tree.writeScene(folder + "unit_model_01.rxscene", {{u"B:arm_R_03", {}}, {u"B:arm_R_01", {}},
                                                          {u"B:arm_L_01", {}}, {u"B:head", {0.0f, 1.0f, 0.0f}}});
        std::vector<RxanimaWriter::Animation> animations;
        // `frames` is the clip's own length here and hides the parameter.
        for (const auto& [name, frames] : clips)
            animations.push_back(clip(name, frames));
        tree.write(folder + "unit_model_01.rxanima", text(RxanimaWriter::document(animations, RxanimaWriter::Form::FrameList)));
        // This file's play_arm is 2 frames long whatever the caller asks for; the play_arm in the
        // main file follows `frames` and `lengths`.
        tree.write(folder + "unit_model_01_play_arm.rxanima",
                   text(RxanimaWriter::document({clip(u"play_arm", 2)}, RxanimaWriter::Form::FrameList)));
    }

private:
    // One track on B:head, a node of the scene above. Only the first number of a key changes, so
    // the head holds one pose for the whole clip: 3 frames give keys at 0, 1 and 2, and 0 frames a
    // track without keys.
    static RxanimaWriter::Animation clip(const std::u16string& name, int32_t frames)
    {
        RxanimaWriter::Animation a;
        a.name = name;
        RxanimaWriter::Track track{u"B:head", {}};
        for (int32_t f = 0; f < frames; ++f)
            track.keys.push_back({float(f), 1, 0, 0, 0, 0, 1, 1, 1});
        a.tracks.push_back(track);
        return a;
    }

    static std::string text(const RJsonValue& document)
    {
        // The block has to stay referenced until its bytes are copied. The copy goes by size, so
        // it needs no terminating zero.
        const rs_ptr<RMemBlock> block = RxmodelWriter::text(document);
        return std::string(reinterpret_cast<const char*>(block->data()), size_t(block->size()));
    }
};

} // namespace qx::test
