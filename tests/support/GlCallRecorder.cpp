/*
 * Swaps GLEW's function pointers for recording wrappers while a recorder lives, and answers
 * queries over the calls it gathered. A hook type is generated for each name in the macro list;
 * its wrapper passes the arguments to note(), which appends to the recorder in s_active, and then
 * calls the saved pointer. The constructor installs the hooks and the destructor takes them out,
 * so GLEW must have loaded its pointers before a recorder is made. The queries read the stored
 * list and leave it unchanged.
 */
#include <GL/glew.h>

#include "tests/support/GlCallRecorder.h"

#include <type_traits>

namespace qx::test {

namespace {

// A pointer becomes 0.0 instead of being dropped, so the arguments keep their positions:
// glUniformMatrix4fv(5, 1, GL_FALSE, m) is recorded as {5, 1, 0, 0}.
template <class T>
double argValue(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return 0.0;
    else
        return static_cast<double>(value);
}

// Wraps the GLEW entry point stored at Slot.
template <auto* Slot, const char* Name, class Fn = std::remove_pointer_t<decltype(Slot)>>
struct GlewHook;

// Splitting the pointer type into R and A... gives the wrapper exactly the signature of the entry
// point, so its address fits into the slot. Each Slot makes its own type, and with it its own
// `original`.
template <auto* Slot, const char* Name, class R, class... A>
struct GlewHook<Slot, Name, R(GLAPIENTRY*)(A...)> {
    static inline R(GLAPIENTRY* original)(A...) = nullptr;
    static R GLAPIENTRY wrapper(A... args)
    {
        GlCallRecorder::note(Name, argValue(args)...);
        return original(args...);
    }
    static void install()
    {
        // An entry point the driver lacks stays null, so code that tests the pointer still finds
        // it missing. Installing twice without a removal would save the wrapper as its own
        // original, and the next call would recurse without end.
        original = *Slot;
        if (original)
            *Slot = &wrapper;
    }
    static void remove()
    {
        if (original)
            *Slot = original;
    }
};

// To record another GLEW call, add its name here; the type, install and remove steps are all
// generated from this list.
#define QX_GLEW_HOOKS(X)                                                                                              \
    X(glBindBuffer)                                                                                                   \
    X(glBufferSubData)                                                                                                \
    X(glEnableVertexAttribArray)                                                                                      \
    X(glDisableVertexAttribArray)                                                                                     \
    X(glActiveTexture)                                                                                                \
    X(glBlendEquation)                                                                                                \
    X(glBlendEquationSeparate)                                                                                        \
    X(glBlendFuncSeparate)                                                                                            \
    X(glStencilOpSeparate)                                                                                            \
    X(glUseProgram)                                                                                                   \
    X(glBindAttribLocation)                                                                                           \
    X(glUniform1fv)                                                                                                   \
    X(glUniform2fv)                                                                                                   \
    X(glUniform3fv)                                                                                                   \
    X(glUniform4fv)                                                                                                   \
    X(glUniform1iv)                                                                                                   \
    X(glUniformMatrix3fv)                                                                                             \
    X(glUniformMatrix4fv)                                                                                             \
    X(glCompressedTexImage2D)                                                                                         \
    X(glGenerateMipmap)

// # and ## take the name as written, while &fn expands through GLEW's macro to the address of its
// pointer variable. The name needs an array of its own because a string literal can't be a
// template argument.
#define QX_GLEW_HOOK_TYPE(fn)                                                                                         \
    constexpr char kName_##fn[] = #fn;                                                                                \
    using Hook_##fn = GlewHook<&fn, kName_##fn>;
QX_GLEW_HOOKS(QX_GLEW_HOOK_TYPE)

} // namespace

GlCallRecorder::GlCallRecorder()
{
#define QX_GLEW_INSTALL(fn) Hook_##fn::install();
    QX_GLEW_HOOKS(QX_GLEW_INSTALL)
    s_active = this;
}

GlCallRecorder::~GlCallRecorder()
{
    // Recording stops before the pointers are restored, and from here the GL 1.1 wrappers only
    // forward.
    s_active = nullptr;
#define QX_GLEW_REMOVE(fn) Hook_##fn::remove();
    QX_GLEW_HOOKS(QX_GLEW_REMOVE)
}

void GlCallRecorder::noteVector(const char* name, double first, const float* values, size_t count)
{
    // Without a recorder the values are not read at all.
    if (!s_active)
        return;
    // The braces make a vector holding the one value `first`, not one of that length. Four colour
    // floats after it give five arguments.
    GlCall call{name, {first}};
    for (size_t i = 0; i < count; ++i)
        call.args.push_back(values[i]);
    s_active->m_calls.push_back(std::move(call));
}

std::vector<GlCall> GlCallRecorder::named(std::string_view name) const
{
    // Copies in call order, which stay valid after clear() or the recorder's end; empty when
    // nothing matches.
    std::vector<GlCall> out;
    for (const GlCall& c : m_calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

size_t GlCallRecorder::count(std::string_view name) const
{
    size_t n = 0;
    for (const GlCall& c : m_calls)
        n += c.name == name ? 1u : 0u;
    return n;
}

std::vector<std::string> GlCallRecorder::names() const
{
    // Repeated calls appear once per call.
    std::vector<std::string> out;
    out.reserve(m_calls.size());
    for (const GlCall& c : m_calls)
        out.push_back(c.name);
    return out;
}

} // namespace qx::test
