#pragma once

#include "engine/core/rs_ptr.h"

class RTexture;
class RTextureRequest;
class RTextureRequestState;

// The waiter's own reference to a request's state.
class RTextureFuture {
public:
    explicit RTextureFuture(const RTextureRequest& request);
    RTextureFuture(const RTextureFuture&) = delete;
    RTextureFuture& operator=(const RTextureFuture&) = delete;
    ~RTextureFuture();

    bool isReady() const;
    // Null until delivered, and for a failed request.
    rs_ptr<RTexture> result() const;
    // Waits up to 1 ms on the delivering task while it exists; on the
    // task's owner thread that runs the task in place.
    void help() const;

private:
    RTextureRequestState* m_state;
};
