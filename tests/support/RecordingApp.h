#pragma once

#include "engine/app/RAppBase.h"
#include "engine/app/RGraphicApiAdapter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx::test {

// A microsecond clock that only moves when the test says so.
struct FakeClock {
    uint64_t now = 1000000;
};

// An adapter without a window: it runs the callbacks it is given and logs
// its flush, swap and vertical-sync requests into the shared log. Header-only,
// like the application below, so that only programs that use them link the
// application library.
class RecordingAdapter : public RGraphicApiAdapter {
public:
    explicit RecordingAdapter(std::vector<std::string>& log) : m_log(log) {}

    bool isInitialized() const override { return true; }
    void swapBuffers() override { m_log.push_back("swap"); }
    void flush() override { m_log.push_back("flush"); }
    bool setVSync(bool on) override
    {
        m_log.push_back(on ? "vsync on" : "vsync off");
        return false;
    }
    void setDrawCallback(DrawCallback cb) override { draw = cb; }
    void setResizeCallback(ResizeCallback cb) override { resize = cb; }
    void setIdleCallback(IdleCallback cb) override { idle = cb; }
    void callDrawCallback() override
    {
        if (draw)
            draw();
    }
    void onWindowResized(int32_t w, int32_t h) override
    {
        if (resize)
            resize(w, h);
    }
    void callIdleCallback() override
    {
        if (idle)
            idle();
    }
    // Full screen is what the test sets; size changes and leaving are logged.
    void setSizeAndScale(int32_t w, int32_t h, float sx, float sy) override
    {
        width = w;
        height = h;
        scaleX = sx;
        scaleY = sy;
        m_log.push_back("size " + std::to_string(w) + "x" + std::to_string(h) + " scale " + std::to_string(sx) +
                        " " + std::to_string(sy));
    }
    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    float getScaleX() const override { return scaleX; }
    float getScaleY() const override { return scaleY; }
    bool isFullScreen() const override { return fullScreen; }
    void leaveFullScreen() override { m_log.push_back("leave full screen"); }
    const std::vector<std::string>& log() const { return m_log; }

    DrawCallback draw = nullptr;
    ResizeCallback resize = nullptr;
    IdleCallback idle = nullptr;
    bool fullScreen = false;
    int32_t width = 1280;
    int32_t height = 720;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

private:
    std::vector<std::string>& m_log;
};

// An application that logs its slots and runs an optional hook per step.
class RecordingApp : public RAppBase {
public:
    explicit RecordingApp(std::vector<std::string>& log) : m_log(log) {}

    void preUpdate(float, float) override { m_log.push_back("preUpdate"); }
    void postUpdate(float) override { m_log.push_back("postUpdate"); }
    void update() override
    {
        m_log.push_back("update");
        if (onUpdate)
            onUpdate();
    }
    void endFrame(float) override { m_log.push_back("endFrame"); }
    void draw(int32_t screen) override { m_log.push_back("draw " + std::to_string(screen)); }
    void onScreenResized(int32_t screen) override { m_log.push_back("resized " + std::to_string(screen)); }

    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_log;
};

} // namespace qx::test
