// The file layer's font function, which it declares and the renderer
// defines, as only the renderer makes fonts.
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RFont.h"

rs_ptr<RFont> RResourceUtil::loadFont(const std::u16string& prefix, const std::u16string& path)
{
    const rs_ptr<RMemBlock> package = loadFile(prefix, path, 0);
    if (!package)
        return nullptr;
    rs_ptr<RFont> font(new RFont());
    return font->load(2, package) ? font : nullptr;
}
