#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/LLayer.h"

// A layer that writes every hook call it gets into a shared log.
class RecordingLayer : public LLayer {
public:
    RecordingLayer(uint16_t viewId, int32_t priority, std::vector<std::string>* log = nullptr,
                   std::string name = "")
        : LLayer(viewId, priority), m_log(log), m_name(std::move(name))
    {
    }

    void onPositionChanged(float x, float y, float z) override { note("position", x, y, z); }
    void onColorChanged(float r, float g, float b, float a) override { note("color", r, g, b, a); }
    void onScaleChanged(float sx, float sy) override { note("scale", sx, sy); }
    void onPointerEnter(float x, float y) override { note("enter", x, y); }
    void onPointerLeave(float x, float y) override { note("leave", x, y); }
    bool onPointerMove(bool inside, float x, float y) override
    {
        note("move", inside, x, y);
        return false;
    }
    bool onPointerDown(bool inside, float x, float y, uint32_t buttons) override
    {
        note("down", inside, x, y, buttons);
        if (onDown)
            onDown();
        return consume;
    }
    bool onPointerUp(bool inside, float x, float y, uint32_t buttons) override
    {
        note("up", inside, x, y, buttons);
        return consume;
    }
    bool onPointerWheel(bool inside, float x, float y, float delta) override
    {
        note("wheel", inside, x, y, delta);
        return consume;
    }

    bool consume = false;
    std::function<void()> onDown;

private:
    template <class... T>
    void note(const char* what, T... values)
    {
        if (!m_log)
            return;
        std::string line = m_name.empty() ? what : m_name + " " + what;
        ((line += " " + format(values)), ...);
        m_log->push_back(line);
    }
    static std::string format(float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    static std::string format(bool v) { return v ? "in" : "out"; }
    static std::string format(uint32_t v) { return "b" + std::to_string(v); }

    std::vector<std::string>* m_log;
    std::string m_name;
};
