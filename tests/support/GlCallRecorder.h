#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

// One recorded GL call: its name and its numeric arguments (enums, integers
// and floats as doubles; a float vector argument is spread out, other
// pointers are left out).
struct GlCall {
    std::string name;
    std::vector<double> args;
};

// Records the GL calls made while it lives, and still makes them. GLEW's
// entry points (GL 1.2 and later) are pointers: the recorder swaps in
// recording wrappers and puts the originals back when it goes. GL 1.1 calls
// go straight to the GL library: the program that links the qx_gl_recorder
// objects defines them itself (GlCallWrappers.cpp), forwarding to the real
// ones. One recorder at a time, on the GL thread.
class GlCallRecorder {
public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    const std::vector<GlCall>& calls() const { return m_calls; }
    std::vector<GlCall> named(std::string_view name) const;
    size_t count(std::string_view name) const;
    // The names in call order.
    std::vector<std::string> names() const;
    void clear() { m_calls.clear(); }

    // Called by the wrappers.
    template <class... A>
    static void note(const char* name, A... args)
    {
        if (s_active)
            s_active->m_calls.push_back({name, {static_cast<double>(args)...}});
    }
    static void noteVector(const char* name, double first, const float* values, size_t count);

private:
    static inline GlCallRecorder* s_active = nullptr;
    std::vector<GlCall> m_calls;
};

} // namespace qx::test
