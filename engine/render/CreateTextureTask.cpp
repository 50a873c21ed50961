#include "engine/render/CreateTextureTask.h"

#include <utility>

#include "engine/core/RSystem.h"

CreateTextureTask::CreateTextureTask(const RTextureRequest& request, rs_ptr<RMemBlock> data, RTextureFormat format,
                                     bool directUnpack)
    : RTask(RSystem::mainThreadId()), m_request(request), m_data(std::move(data)), m_format(format),
      m_directUnpack(directUnpack)
{
}

CreateTextureTask::~CreateTextureTask()
{
    // Dropped after a delivery: the first result stays.
    m_request.deliver(nullptr);
}

int32_t CreateTextureTask::run()
{
    rs_ptr<RTexture> texture;
    if (m_data) {
        texture = rs_ptr<RTexture>(new RTexture());
        // Bytes that do not decode make no texture: an empty one would pass
        // for a loaded page.
        if (!texture->loadImage(m_data, m_format, m_directUnpack))
            texture.reset();
    }
    m_request.deliver(texture);
    return 1;
}
