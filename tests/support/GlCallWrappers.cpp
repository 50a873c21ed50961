// GL 1.1 entry points defined by the program itself, so that the engine's
// calls reach these first: each records itself with the active
// GlCallRecorder and forwards to the GL library's own entry point, looked up
// by name once.
#include <GL/glew.h>
#include <GL/glxew.h>

#include "tests/support/GlCallRecorder.h"

namespace {

// Asks GLX for the address because calling the function by its plain name would reach the wrapper
// again and recurse.
template <class Fn>
Fn realGl(const char* name)
{
    return reinterpret_cast<Fn>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace

// `params` is the parenthesised parameter list, used both for the definition and for the pointer
// type; the arguments after it are the bare names to record and forward. extern "C" keeps the
// symbol unmangled, so that the linker resolves the engine's calls to it. The real address is
// looked up on the first call and kept in the static. The call is recorded before it is forwarded,
// and the macro fits only functions that return nothing.
#define QX_WRAP_GL11(name, params, ...)                                                                               \
    extern "C" void GLAPIENTRY name params                                                                            \
    {                                                                                                                 \
        static const auto real = realGl<void(GLAPIENTRY*) params>(#name);                                             \
        qx::test::GlCallRecorder::note(#name __VA_OPT__(, ) __VA_ARGS__);                                             \
        real(__VA_ARGS__);                                                                                            \
    }

// Enums are recorded by value: glEnable(GL_BLEND) gives the name "glEnable" and the single
// argument 3042 (0x0BE2). A test can compare args[0] with the enum directly.
QX_WRAP_GL11(glEnable, (GLenum cap), cap)
QX_WRAP_GL11(glDisable, (GLenum cap), cap)
QX_WRAP_GL11(glFrontFace, (GLenum mode), mode)
QX_WRAP_GL11(glCullFace, (GLenum mode), mode)
QX_WRAP_GL11(glBlendFunc, (GLenum src, GLenum dst), src, dst)
QX_WRAP_GL11(glAlphaFunc, (GLenum func, GLclampf ref), func, ref)
QX_WRAP_GL11(glDepthMask, (GLboolean flag), flag)
QX_WRAP_GL11(glDepthFunc, (GLenum func), func)
QX_WRAP_GL11(glStencilFunc, (GLenum func, GLint ref, GLuint mask), func, ref, mask)
QX_WRAP_GL11(glBindTexture, (GLenum target, GLuint texture), target, texture)
QX_WRAP_GL11(glTexParameteri, (GLenum target, GLenum pname, GLint param), target, pname, param)
QX_WRAP_GL11(glTexParameterf, (GLenum target, GLenum pname, GLfloat param), target, pname, param)
QX_WRAP_GL11(glTexEnvi, (GLenum target, GLenum pname, GLint param), target, pname, param)
QX_WRAP_GL11(glPixelStorei, (GLenum pname, GLint param), pname, param)
QX_WRAP_GL11(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), x, y, w, h)
QX_WRAP_GL11(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), x, y, w, h)
QX_WRAP_GL11(glClear, (GLbitfield mask), mask)
QX_WRAP_GL11(glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), r, g, b, a)
QX_WRAP_GL11(glClearDepth, (GLclampd depth), depth)
QX_WRAP_GL11(glPolygonMode, (GLenum face, GLenum mode), face, mode)
QX_WRAP_GL11(glShadeModel, (GLenum mode), mode)

// Pointer arguments: the recorded values are what they point to.
extern "C" void GLAPIENTRY glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLenum, GLenum, const GLfloat*)>("glTexEnvfv");
    // GL_TEXTURE_ENV_COLOR points to four floats and the other parameters to one, so reading four
    // for those would run past the caller's value. The target is not recorded: args[0] is pname
    // and the values start at args[1].
    qx::test::GlCallRecorder::noteVector("glTexEnvfv", pname, params, pname == GL_TEXTURE_ENV_COLOR ? 4u : 1u);
    real(target, pname, params);
}

extern "C" void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                        GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                                      const void*)>("glTexImage2D");
    // The pixel pointer is left out, as note() casts each argument to double and a pointer has no
    // such cast. An upload with null pixels therefore looks the same as one with data. Width and
    // height are args[3] and args[4].
    qx::test::GlCallRecorder::note("glTexImage2D", target, level, internalFormat, width, height, border, format, type);
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}

extern "C" void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                           GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                                      const void*)>("glTexSubImage2D");
    // The two offsets move the size along by one compared with glTexImage2D: x and y are args[2]
    // and args[3], width and height args[4] and args[5].
    qx::test::GlCallRecorder::note("glTexSubImage2D", target, level, x, y, width, height, format, type);
    real(target, level, x, y, width, height, format, type, pixels);
}

extern "C" void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLsizei, GLuint*)>("glGenTextures");
    // The real call has to come first here, because it fills in the names that are recorded.
    real(n, textures);
    // One record per texture, not per call: n = 3 leaves three records with one name each, and n =
    // 0 leaves none. A count of "glGenTextures" is thus the number of textures made, and can be
    // set against the count of "glDeleteTextures".
    for (GLsizei i = 0; i < n; ++i)
        qx::test::GlCallRecorder::note("glGenTextures", textures[i]);
}

extern "C" void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLsizei, const GLuint*)>("glDeleteTextures");
    // Also one record per name, so a test can look for a single texture whether it was deleted
    // alone or in a batch. A name of 0, which GL ignores, is recorded too.
    for (GLsizei i = 0; i < n; ++i)
        qx::test::GlCallRecorder::note("glDeleteTextures", textures[i]);
    real(n, textures);
}

// The index argument is recorded as the byte offset into the bound buffer.
extern "C" void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static const auto real = realGl<void(GLAPIENTRY*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    // The cast to an integer is needed because a pointer can't be converted to double. An offset
    // of 12 bytes is recorded as 12 in args[3], after mode, count and type.
    qx::test::GlCallRecorder::note("glDrawElements", mode, count, type, reinterpret_cast<uintptr_t>(indices));
    real(mode, count, type, indices);
}
