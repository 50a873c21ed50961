#pragma once

#include "engine/app/RAppBase.h"
#include "engine/core/RSystem.h"
#include "tests/support/RecordingApp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::test {

// A started application over a package image, so that the shader loading
// reads through its built-in loader; shut down and unregistered again at
// the end of the scope. The image must outlive the object.
class ShaderTestApp {
public:
    ShaderTestApp(const uint8_t* image, int32_t size) : m_app(m_log)
    {
        RSystem::initialize();
        RAppBase::setBuiltinPackage(image, size);
        m_started = m_app.start(0, nullptr, nullptr);
    }
    explicit ShaderTestApp(const std::vector<uint8_t>& image)
        : ShaderTestApp(image.data(), static_cast<int32_t>(image.size())) {}
    ~ShaderTestApp()
    {
        m_app.shutdown();
        RAppBase::setBuiltinPackage(nullptr, 0);
    }
    ShaderTestApp(const ShaderTestApp&) = delete;
    ShaderTestApp& operator=(const ShaderTestApp&) = delete;

    bool started() const { return m_started && m_app.builtinLoader(); }

private:
    std::vector<std::string> m_log;
    RecordingApp m_app;
    bool m_started = false;
};

} // namespace qx::test
