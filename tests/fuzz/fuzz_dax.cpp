// Bone-model sets on arbitrary bytes: a uint32 model size and a uint16
// skeleton size, then the ".bmdl", ".skl" and ".mot" blocks. Opens the
// model (buffers on this, the main thread), keeps the skeleton and motion,
// and collects the model's palette.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/app/RKeepAliveList.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxModelSource.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

rs_ptr<RMemBlock> copyOf(const uint8_t* data, size_t size)
{
    // Exactly its size, so that any read past it is caught.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 1);
    if (block && size)
        std::memcpy(block->data(), data, size);
    return block;
}

rs_ptr<RTexture> emptyTexture(const std::string&, void*)
{
    return new RTexture();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    size_t modelSize = data[0] | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    size_t skeletonSize = data[4] | size_t(data[5]) << 8;
    const size_t rest = size - 6;
    modelSize = std::min(modelSize, rest);
    skeletonSize = std::min(skeletonSize, rest - modelSize);
    const uint8_t* p = data + 6;
    RDaxMdlFile::setTextureLoader(emptyTexture);
    {
        RDaxModelSource source;
        source.model = new RDaxMdlFile();
        source.anime = new RDaxAnimeFile();
        if (source.model->open(copyOf(p, modelSize), nullptr, nullptr, false)) {
            RDaxDrawState state;
            source.model->collectPalette(state);
            source.model->makeSkinnedBuffers();
        }
        const rs_ptr<RMemBlock> motion = copyOf(p + modelSize + skeletonSize, rest - modelSize - skeletonSize);
        source.anime->setData(copyOf(p + modelSize, skeletonSize), &motion, 1);
    }
    RKeepAliveList::releaseIdleAll();
    return 0;
}
