#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

class RTexture;

// An off-screen render target: a GL frame-buffer object drawing into a
// texture, with a depth render buffer of the texture's size. Begun targets
// nest on one process-wide stack; ending the innermost returns drawing to
// the one begun before it, ending the last to the window. Main thread only.
class RFrameBuffer : public RObject {
public:
    RFrameBuffer() = default;
    ~RFrameBuffer() override;
    RFrameBuffer(const RFrameBuffer&) = delete;
    RFrameBuffer& operator=(const RFrameBuffer&) = delete;

    // Renders into the texture from now on, with a depth buffer; false with
    // everything released when GL gives no object or the texture is null.
    bool setTexture(const rs_ptr<RTexture>& texture);
    // Deletes the GL objects and drops the texture.
    void release();
    // The frame-buffer object with the texture as colour attachment.
    bool createObject(const rs_ptr<RTexture>& texture);
    // Makes this the current target and binds it. On false after the target
    // became current it stays on the stack, so the matching end balances it.
    bool begin();
    // Clears colour and depth of the bound target to the screen's clear colour.
    void clear();

    // Ends the current target; drawing returns to the previous one, or to the
    // window with the current screen's viewport.
    static bool end();
    // Ends every begun target; nothing at all when none is begun.
    static void endAll();
    static rs_ptr<RFrameBuffer> currentTarget() { return s_current; }
    static void pushTarget(const rs_ptr<RFrameBuffer>& target);
    static void popTarget();
    static rs_ptr<RFrameBuffer> topTarget();
    static size_t targetDepth() { return s_stack.size(); }
    // Drops the current target and empties the stack, with no GL call.
    static void releaseAllTargets();

    uint32_t glName() const { return m_glName; }
    uint32_t depthName() const { return m_depthName; }
    rs_ptr<RTexture> texture() const { return m_texture; }
    uint8_t drawBufferMode() const { return m_drawBufferMode; }
    void setDrawBufferMode(uint8_t mode) { m_drawBufferMode = mode; }

private:
    // Takes the current target out of use.
    static void finish(const rs_ptr<RFrameBuffer>& target);
    // The next draw sends its whole state to GL again.
    static void invalidateState();
    static void restoreWindow();

    uint32_t m_glName = 0;
    uint32_t m_depthName = 0;
    rs_ptr<RTexture> m_texture;
    uint8_t m_drawBufferMode = 0;

    static inline rs_ptr<RFrameBuffer> s_current;
    static inline std::vector<rs_ptr<RFrameBuffer>> s_stack;
};
