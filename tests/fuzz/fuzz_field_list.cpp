// The field list's reader. Whatever the bytes, each record sits under its
// own id, its far background is 0 to 4, no scene list holds the "null" end,
// every fog path has the fog folder in front and the transparency limits
// keep their sides of 0 and 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/play/TovFieldLoader.h"
#include "tests/fuzz/FuzzBlock.h"

namespace {

void checkScenes(const std::vector<std::u16string>& names)
{
    for (const std::u16string& name : names) {
        if (name == u"null")
            std::abort();
    }
}

void checkFog(const std::vector<std::u16string>& paths)
{
    const std::u16string folder = TovFieldInfo::kFogFolder;
    for (const std::u16string& path : paths) {
        if (path.compare(0, folder.size(), folder) != 0)
            std::abort();
    }
}

void checkLimits(const std::vector<float>& minimums, const std::vector<float>& maximums)
{
    for (float v : minimums) {
        if (v < 0.0f)
            std::abort();
    }
    for (float v : maximums) {
        if (v > 1.0f)
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovFieldLoader loader;
    loader.parse(qx::fuzz::blockOf(data, size));
    for (const auto& [id, info] : loader.fields()) {
        if (!info || info->id != id || info->bgImg < 0 || info->bgImg > 4)
            std::abort();
        for (const auto* names : {&info->sceneRscn, &info->fruitRscn, &info->npcRscn, &info->followArrowRscn,
                                  &info->enemyRscn, &info->questNoUseRscn, &info->timeAttackNoUseRscn,
                                  &info->challengeNoUseRscn})
            checkScenes(*names);
        checkFog(info->screenFogTexPathV);
        checkFog(info->screenFogTexPathH);
        checkLimits(info->screenFogVTransparentMin, info->screenFogVTransparentMax);
        checkLimits(info->screenFogHTransparentMin, info->screenFogHTransparentMax);
    }
    return 0;
}
