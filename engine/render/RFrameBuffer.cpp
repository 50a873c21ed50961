/*
 * Directs drawing into textures through GL frame-buffer objects and back to the window. setTexture
 * builds the objects, begin binds them and records the target in s_current and on s_stack, and end
 * either begins the target below again or restores the window. A target interrupted by another
 * keeps its place on the stack, but its texture stops being marked as written until it is begun
 * again. Switching changes GL behind the graphic context's cached state, so that state is marked
 * for sending again.
 */
#include <GL/glew.h>

#include "engine/render/RFrameBuffer.h"

#include "engine/app/RAppBase.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"

namespace {

// Lets the set-up functions bind their own object for a moment and then put back whatever was
// bound, so a target can be built while another is being drawn.
GLuint boundFrameBuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

} // namespace

RFrameBuffer::~RFrameBuffer()
{
    release();
}

void RFrameBuffer::release()
{
    if (m_glName) {
        glDeleteFramebuffers(1, &m_glName);
        m_glName = 0;
    }
    if (m_depthName) {
        glDeleteRenderbuffers(1, &m_depthName);
        m_depthName = 0;
    }
    m_texture = nullptr;
}

bool RFrameBuffer::createObject(const rs_ptr<RTexture>& texture)
{
    if (!texture)
        return false;
    // A second object for the same texture would leak the first.
    if (m_glName) {
        glDeleteFramebuffers(1, &m_glName);
        m_glName = 0;
    }
    glGenFramebuffers(1, &m_glName);
    if (!m_glName) {
        release();
        return false;
    }
    const GLuint saved = boundFrameBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_glName);
    if (texture->glName())
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glName(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, saved);
    m_drawBufferMode = 1;
    return true;
}

bool RFrameBuffer::setTexture(const rs_ptr<RTexture>& texture)
{
    // Another texture may have another size, so the old depth buffer goes with the old texture.
    // For the same texture the depth buffer is kept and just the frame-buffer object is made anew.
    if (texture != m_texture)
        release();
    if (!createObject(texture))
        return false;
    if (!m_depthName) {
        glGenRenderbuffers(1, &m_depthName);
        if (!m_depthName) {
            release();
            return false;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthName);
        // Depth storage has the size of the whole texture, while the viewport set in begin covers
        // the image size.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture->textureWidth(),
                              texture->textureHeight());
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLuint saved = boundFrameBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_glName);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthName);
    glBindFramebuffer(GL_FRAMEBUFFER, saved);
    // Stored last, so a target whose set-up failed has no texture and begin refuses it.
    m_texture = texture;
    return true;
}

bool RFrameBuffer::begin()
{
    if (!m_texture)
        return false;
    // Beginning the current target again adds no stack entry, so a single end closes both.
    if (s_current.get() == this)
        return true;
    if (m_texture->isWriting()) {
        m_texture->setWriting(false);
        m_texture->setDirty(false);
    }
    if (s_current) {
        // Taking the current target out of use pops it; the stack keeps it
        // as the one to return to.
        const rs_ptr<RFrameBuffer> top = topTarget();
        finish(s_current);
        if (top)
            pushTarget(top);
    }
    s_current = this;
    pushTarget(s_current);
    if (!m_glName)
        return false;
    m_texture->setWriting(true);
    if (!m_texture->pixels())
        return false;
    // A pending pixel image goes to GL now, under what is rendered: left for
    // the next bind, it would be copied over the rendering (an atlas shown
    // in the frame it is drawn would come out empty).
    m_texture->upload();
    glBindFramebuffer(GL_FRAMEBUFFER, m_glName);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_texture->setWriting(false);
        m_texture->setDirty(false);
        return false;
    }
    invalidateState();
    RGraphicContext::instance()->setViewportAndScissor(0, 0, m_texture->imageWidth(), m_texture->imageHeight());
    return true;
}

void RFrameBuffer::finish(const rs_ptr<RFrameBuffer>& target)
{
    // The argument can be s_current itself, passed by reference, and the next line clears that.
    // The copy keeps the target known and alive to the end of the function.
    const rs_ptr<RFrameBuffer> held = target;
    s_current = nullptr;
    if (!held && s_stack.empty())
        return;
    if (!s_stack.empty() && s_stack.back() == held)
        popTarget();
    if (held && held->m_texture && held->m_texture->isWriting()) {
        // With targets left on the stack the binding is not touched here; the begin that follows
        // in end binds the next one.
        if (s_stack.empty())
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        held->m_texture->setWriting(false);
    }
}

bool RFrameBuffer::end()
{
    if (s_current)
        finish(s_current);
    // Also reached when nothing was begun; the window is then simply bound and set up again.
    if (s_stack.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        restoreWindow();
        invalidateState();
        return true;
    }
    // begin pushes its target, so the entry is popped first. With B begun inside A, the stack goes
    // from [A, B] to [A] in finish, to [] here, and back to [A] in A's begin. Without the pop it
    // would become [A, A], and ending A would begin A once more.
    const rs_ptr<RFrameBuffer> previous = topTarget();
    popTarget();
    return previous->begin();
}

void RFrameBuffer::endAll()
{
    if (!s_current && s_stack.empty())
        return;
    if (s_current)
        finish(s_current);
    // Emptied before the call to end, which would otherwise begin the next older target instead of
    // returning to the window.
    s_stack.clear();
    end();
}

void RFrameBuffer::clear()
{
    RGraphicContext* context = RGraphicContext::instance();
    RRenderState state = context->renderState();
    // glClear obeys the depth write mask, so a state with depth writing on is applied first. It is
    // merged into a copy; the context's own state is reset at the end, as GL no longer matches it.
    state.merge(context->overwriteRequest(0, 0));
    {
        const rs_ptr<RShader> shader = RShader::get(context->defaultMaterialType());
        state.apply();
    }
    // Outside a screen the first screen's colour serves.
    const int32_t screen = context->currentScreen() >= 0 ? context->currentScreen() : 0;
    const RVector4& colour = context->clearColor(screen, 0);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context->resetRenderState();
}

void RFrameBuffer::pushTarget(const rs_ptr<RFrameBuffer>& target)
{
    s_stack.push_back(target);
}

void RFrameBuffer::popTarget()
{
    if (!s_stack.empty())
        s_stack.pop_back();
}

rs_ptr<RFrameBuffer> RFrameBuffer::topTarget()
{
    return s_stack.empty() ? rs_ptr<RFrameBuffer>() : s_stack.back();
}

void RFrameBuffer::releaseAllTargets()
{
    s_current = nullptr;
    // Swapping with an empty vector also gives back the stack's storage, which clear() would keep.
    std::vector<rs_ptr<RFrameBuffer>>().swap(s_stack);
}

void RFrameBuffer::invalidateState()
{
    RGraphicContext* context = RGraphicContext::instance();
    context->resetRenderState();
    context->renderState().dirty = RRenderState::kAll;
    context->textureCombiner().markAllDirty();
    context->textureStages().markAllDirty();
}

void RFrameBuffer::restoreWindow()
{
    RGraphicContext* context = RGraphicContext::instance();
    const RAppBase* app = RAppBase::instance();
    const RAppRect bounds = context->unionBounds();
    const int32_t windowWidth = app ? app->windowWidth() : bounds.x1;
    const int32_t windowHeight = app ? app->windowHeight() : bounds.y1;
    const int32_t screen = context->currentScreen();
    // Outside a screen the whole window is the viewport.
    if (screen < 0 || screen >= context->screenCount()) {
        context->setViewportAndScissor(0, 0, windowWidth, windowHeight);
        return;
    }
    const RPointT<int32_t> offset = context->viewportOffset(screen);
    const RPointT<int32_t> size = context->viewportSize(screen);
    // GL counts the viewport's y from the bottom of the window, the screen offset counts from the
    // top. In a window 720 high, a screen at y 100 with height 500 starts at 720 - 100 - 500 =
    // 120.
    context->setViewportAndScissor(offset.x, windowHeight - offset.y - size.y, size.x, size.y);
}
