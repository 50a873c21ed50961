#pragma once

#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTask.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureRequest.h"

// Turns a file's bytes into a texture on the main thread, where GL objects
// may be made, and delivers it to the request. A task that goes away
// without having run (its queue refused or abandoned it) delivers null, so
// that its waiter never waits for good.
class CreateTextureTask : public RTask {
public:
    // data: the file's bytes, null when reading the file failed.
    CreateTextureTask(const RTextureRequest& request, rs_ptr<RMemBlock> data, RTextureFormat format,
                      bool directUnpack);
    ~CreateTextureTask() override;

protected:
    // One delivery attempt; always finished.
    int32_t run() override;

private:
    RTextureRequest m_request;
    rs_ptr<RMemBlock> m_data;
    RTextureFormat m_format;
    bool m_directUnpack;
};
