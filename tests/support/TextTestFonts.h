#pragma once

#include <cstring>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RFont.h"
#include "tools/font/TextFont.h"

namespace qx::test {

// The text font of known metrics (tools/font) loaded as font ids 2 and 3,
// in the engine's font list while this lives. Make it once the GL context
// is open: the page is requested as a texture.
struct TextTestFonts {
    TextTestFonts()
    {
        const std::vector<uint8_t> bytes = qx::tools::Rfnt2Writer::write(qx::tools::TextFont::rfnt2());
        rs_ptr<RMemBlock> package = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()));
        std::memcpy(package->data(), bytes.data(), bytes.size());
        font2->load(2, package);
        font3->load(3, package);
    }

    rs_ptr<RFont> font2{new RFont()};
    rs_ptr<RFont> font3{new RFont()};
};

} // namespace qx::test
