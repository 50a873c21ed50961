/*
 * Remembers which texture each of eight stages uses and binds them to the GL texture units.
 * setTexture records changes in the dirty and enabled masks; apply uploads pending pixels, puts
 * the default texture in for textures without an image, and then has bindUnit set up each usable
 * unit. queryUnitLimits must run before apply with a GL context current, since the initial limit
 * of -1 makes the binding loop run zero times.
 */
#include <GL/glew.h>

#include "engine/render/ShTextureStage.h"

#include "engine/render/RGlCaps.h"

#include <algorithm>

namespace {

// Must not exceed kStages, because bindUnit uses the unit number as an index into m_stages.
constexpr int32_t kMaxUnits = 8;
// Below GL 2.0 only the fixed-function units count.
constexpr int32_t kMaxFixedUnits = 4;

GLint wrapMode(RTextureWrap wrap)
{
    // GL_CLAMP_TO_EDGE became core in GL 1.2, so older contexts get GL_CLAMP, and mirroring falls
    // back to plain repeat.
    if (RGlCaps::glVersion < 1.2f)
        return wrap == RTEXTURE_WRAP_CLAMP ? GL_CLAMP : GL_REPEAT;
    switch (wrap) {
    case RTEXTURE_WRAP_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case RTEXTURE_WRAP_MIRROR:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

} // namespace

// The default texture and the queried unit limit survive a reset.
void ShTextureStage::reset()
{
    for (Stage& s : m_stages) {
        s.texture.reset();
        s.mode = 0;
        s.changed = true;
    }
    m_enabled = 0;
    m_dirty = 0xFF;
}

bool ShTextureStage::setTexture(const rs_ptr<RTexture>& texture, int32_t stage, int32_t mode)
{
    if (stage < 0 || stage >= kStages || mode < 0 || mode > kMaxMode)
        return false;
    Stage& s = m_stages[static_cast<size_t>(stage)];
    // Textures are compared by address, so new pixels in the same texture object are no change
    // here.
    if (s.texture.get() == texture.get() && s.mode == mode)
        return false;
    s.texture = texture;
    s.mode = mode;
    s.changed = true;
    const auto bit = static_cast<uint16_t>(1u << stage);
    m_dirty |= bit;
    // The enabled bit follows whether a texture is set: for stage 2, a texture sets 0x04 and null
    // clears it.
    if (texture)
        m_enabled |= bit;
    else
        m_enabled &= static_cast<uint16_t>(~bit);
    return true;
}

void ShTextureStage::releaseTextures()
{
    // Going through setTexture keeps the masks right and marks the emptied stages, so the next
    // apply unbinds them. The mode is passed back unchanged.
    for (int32_t i = 0; i < kStages; ++i)
        setTexture(nullptr, i, m_stages[static_cast<size_t>(i)].mode);
    m_defaultTexture.reset();
}

void ShTextureStage::apply()
{
    if (m_dirty == 0)
        return;
    // Pending pixels go up first, so that the stop rule below cannot keep
    // them back.
    for (Stage& s : m_stages)
        if (s.texture && s.texture->isDirty())
            s.texture->upload();
    if (m_enabled != 0) {
        for (int32_t i = 0; i < kStages; ++i) {
            Stage& s = m_stages[static_cast<size_t>(i)];
            if (!s.texture || s.texture->pixels())
                continue;
            // Without a stand-in nothing can be drawn right: leave GL as it is.
            if (!m_defaultTexture)
                return;
            setTexture(m_defaultTexture, i, s.mode);
        }
    }
    // The stand-in's own pending pixels reach GL before it is first bound.
    if (m_defaultTexture && m_defaultTexture->isDirty())
        m_defaultTexture->upload();
    for (int32_t i = 0; i < kStages; ++i)
        if (m_stages[static_cast<size_t>(i)].changed)
            m_dirty &= static_cast<uint16_t>(~(1u << i));

    const bool multiUnit = RGlCaps::glVersion >= 1.2f;
    // Before GL 1.2 only unit 0 is bound, without glActiveTexture.
    const int32_t units = multiUnit ? m_unitLimit : std::min(m_unitLimit, 1);
    for (int32_t i = 0; i < units; ++i) {
        if (multiUnit)
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        bindUnit(i);
    }
    if (multiUnit)
        glActiveTexture(GL_TEXTURE0);
}

// Acts on the unit that apply has just selected. A stage without a usable image gets texture 0 and
// texturing turned off.
void ShTextureStage::bindUnit(int32_t i) const
{
    const RTexture* t = m_stages[static_cast<size_t>(i)].texture.get();
    if (!t || !t->pixels()) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, t->glName());
    const GLint filter = t->filter() == RTEXTURE_FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Neither filter uses mipmaps, so a texture with just its base level is complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    // Stays at 1, meaning no anisotropy, if the query below fails, as a failed glGet leaves the
    // variable alone.
    GLfloat anisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    const GLint wrap = wrapMode(t->wrap());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glEnable(GL_TEXTURE_2D);
}

void ShTextureStage::queryUnitLimits()
{
    if (m_unitLimit != -1)
        return;
    // Takes away an error left by earlier calls, which the checks below would otherwise blame on
    // the query.
    glGetError();
    GLint units = 0;
    if (RGlCaps::glVersion < 2.0f) {
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        // A failed query still leaves one unit here, while on GL 2.0 or later it leaves none.
        units = glGetError() != GL_NO_ERROR ? 1 : std::min(units, kMaxFixedUnits);
    } else {
        glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
        if (glGetError() != GL_NO_ERROR)
            units = 0;
    }
    // A driver reporting 32 units gives 8, one for each stage.
    m_unitLimit = std::min(units, kMaxUnits);
}
