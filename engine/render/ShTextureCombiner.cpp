/*
 * Keeps the fixed-function texture combiner settings of 16 units and sends them to OpenGL on
 * demand. The setters store plain index numbers and mark the unit in a 16-bit mask; apply
 * translates the indices to GL constants and clears the mask. The active unit count starts at 0,
 * so on GL 1.2 or later setActiveUnitCount must raise it before apply sends a unit. apply needs a
 * current GL context, the setters do not.
 */
#include <GL/glew.h>

#include "engine/render/ShTextureCombiner.h"

#include "engine/render/RGlCaps.h"

#include <algorithm>

namespace {

GLint combineFunction(int32_t index)
{
    // Indices 8 and 9 repeat modulate and add. An index outside 0-9 falls back to replace.
    static constexpr GLint kFunctions[10] = {GL_REPLACE, GL_MODULATE,  GL_ADD,      GL_ADD_SIGNED, GL_INTERPOLATE,
                                             GL_SUBTRACT, GL_DOT3_RGB, GL_DOT3_RGBA, GL_MODULATE,   GL_ADD};
    return index >= 0 && index < 10 ? kFunctions[index] : GL_REPLACE;
}

GLint combineSource(int32_t index)
{
    // Indices 3 to 6 name the textures of units 0 to 3. An index outside the table reads the
    // previous unit's result.
    static constexpr GLint kSources[7] = {GL_PRIMARY_COLOR, GL_CONSTANT, GL_PREVIOUS, GL_TEXTURE0,
                                          GL_TEXTURE1,      GL_TEXTURE2, GL_TEXTURE3};
    return index >= 0 && index < 7 ? kSources[index] : GL_PREVIOUS;
}

void sendConstantColor(const RVector4& c)
{
    // GL reads four consecutive floats and applies them to the active unit, so the caller selects
    // the unit first.
    const GLfloat colour[4] = {c.x, c.y, c.z, c.w};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}

constexpr GLenum kRgbSourceNames[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
constexpr GLenum kAlphaSourceNames[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};

} // namespace

ShTextureCombiner::ShTextureCombiner()
{
    reset();
}

void ShTextureCombiner::reset()
{
    for (int32_t i = 0; i < kUnits; ++i) {
        Unit& u = m_units[static_cast<size_t>(i)];
        // Index 1 is the constant colour and 2 the previous result. With function 0 and a white
        // constant, unit 0 yields white and the later units pass it on.
        const int32_t source = i == 0 ? 1 : 2;
        u.rgbFunction = 0;
        u.alphaFunction = 0;
        u.rgbSources = {source, source, source};
        u.alphaSources = {source, source, source};
        u.constantColor = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    m_dirty = 0xFFFF;
}

bool ShTextureCombiner::setFunctions(int32_t unit, int32_t rgbFunction, int32_t alphaFunction)
{
    if (!isUnit(unit))
        return false;
    Unit& u = m_units[static_cast<size_t>(unit)];
    // The raw indices are compared, not the GL constants: going from 1 to 8 marks the unit
    // although both mean modulate.
    if (u.rgbFunction == rgbFunction && u.alphaFunction == alphaFunction)
        return false;
    u.rgbFunction = rgbFunction;
    u.alphaFunction = alphaFunction;
    markDirty(unit);
    return true;
}

bool ShTextureCombiner::setRgbSources(int32_t unit, int32_t s0, int32_t s1, int32_t s2)
{
    if (!isUnit(unit))
        return false;
    Unit& u = m_units[static_cast<size_t>(unit)];
    const std::array<int32_t, 3> sources{s0, s1, s2};
    if (u.rgbSources == sources)
        return false;
    u.rgbSources = sources;
    markDirty(unit);
    return true;
}

bool ShTextureCombiner::setAlphaSources(int32_t unit, int32_t s0, int32_t s1, int32_t s2)
{
    if (!isUnit(unit))
        return false;
    Unit& u = m_units[static_cast<size_t>(unit)];
    const std::array<int32_t, 3> sources{s0, s1, s2};
    if (u.alphaSources == sources)
        return false;
    u.alphaSources = sources;
    markDirty(unit);
    return true;
}

bool ShTextureCombiner::setConstantColor(int32_t unit, float r, float g, float b, float a)
{
    if (!isUnit(unit))
        return false;
    Unit& u = m_units[static_cast<size_t>(unit)];
    const RVector4 colour{r, g, b, a};
    if (u.constantColor == colour)
        return false;
    u.constantColor = colour;
    // The colour shares the unit's one dirty bit, so a new colour alone also resends the functions
    // and sources.
    markDirty(unit);
    return true;
}

void ShTextureCombiner::setActiveUnitCount(int32_t count)
{
    // The limit keeps apply inside m_units and the mask: 20 becomes 16 and -1 becomes 0.
    m_activeUnits = std::clamp(count, 0, kUnits);
}

void ShTextureCombiner::apply()
{
    // Without the combine path the stored functions and sources are ignored: the texture is
    // modulated, and only unit 0's constant colour is sent.
    if (RGlCaps::glVersion < 1.2f) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        sendConstantColor(m_units[0].constantColor);
        m_dirty = 0;
        return;
    }
    for (int32_t i = 0; i < m_activeUnits; ++i) {
        if (!(m_dirty & (1u << i)))
            continue;
        const Unit& u = m_units[static_cast<size_t>(i)];
        // The glTexEnv calls below act on the active unit, so it must be selected first.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, combineFunction(u.rgbFunction));
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, combineFunction(u.alphaFunction));
        for (size_t k = 0; k < 3; ++k) {
            glTexEnvi(GL_TEXTURE_ENV, kRgbSourceNames[k], combineSource(u.rgbSources[k]));
            glTexEnvi(GL_TEXTURE_ENV, kAlphaSourceNames[k], combineSource(u.alphaSources[k]));
        }
        if (u.rgbFunction == 0 || u.alphaFunction == 0)
            glEnable(GL_TEXTURE_2D);
        sendConstantColor(u.constantColor);
    }
    // Leaves unit 0 selected, as later GL texture calls act on whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    m_dirty = 0;
}
