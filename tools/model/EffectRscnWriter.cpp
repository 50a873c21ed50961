/*
 * Builds a minimal scene for each effect name and packages it in binary form with no further
 * files. writeAll() stops at the first failure, so earlier packages stay on disk.
 */
#include "tools/model/EffectRscnWriter.h"

#include "tools/model/RscnWriter.h"
#include "tools/model/RxSceneBuilder.h"

RMemfsWriter EffectRscnWriter::package(std::u16string_view effectName)
{
    RJsonValue root = RxSceneBuilder::node(u"SCENE", u"effect");
    RxSceneBuilder::addChild(root, RxSceneBuilder::node(u"NULL", effectName));
    return RscnWriter::package(RxSceneBuilder::binary(RxSceneBuilder::document(root)), {});
}

bool EffectRscnWriter::writeAll(const std::filesystem::path& dataRoot, const std::vector<std::u16string>& enginePaths)
{
    for (const std::u16string& enginePath : enginePaths) {
        // Joining dataRoot with a path that starts with '/' would discard dataRoot.
        const std::filesystem::path relative = std::filesystem::path(enginePath).relative_path();
        if (!package(relative.stem().u16string()).writeFiles(dataRoot / relative, {}))
            return false;
    }
    return true;
}
