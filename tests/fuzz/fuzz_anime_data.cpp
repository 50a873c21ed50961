// LAnimeData's readers on arbitrary bytes: the first byte picks the
// document form ('J') or the text table (anything else).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/RMemBlock.h"
#include "layout/LAnimeData.h"
#include "layout/LErrorDisplay.h"

namespace {

class SilentDisplay : public LErrorDisplay {
public:
    void showError(const std::u16string&, const std::u16string&) override {}
};

SilentDisplay s_display;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    LErrorDisplaySlot::install(&s_display);
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size - 1), 4);
    if (size > 1)
        std::memcpy(block->data(), data + 1, size - 1);
    LAnimeData anime;
    if (anime.load(data[0] == 'J' ? u"/fuzz/a.rson" : u"/fuzz/a.txt", block)) {
        LAnimeFrame frame;
        for (uint16_t a = 0; a < 4; ++a) {
            const uint16_t count = anime.getFrameCount(a);
            for (uint16_t f = 0; f < count && f < 64; ++f)
                anime.getFrame(frame, a, f);
        }
        anime.findTextureName(u"atlas.png");
    }
    return 0;
}
