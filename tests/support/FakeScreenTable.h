/*
 * Keeps the state of up to four screens in fixed arrays and answers the renderer's queries from
 * them, while drawing calls only add a line of text to a log. A test sets up rectangles in the
 * constructor, may change records and disabled flags, runs the code that draws and then compares
 * the log, where the order of lines is the order of calls.
 */
#pragma once

#include "engine/app/RAppRenderer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace qx::test {

// A screen table for the application base without a renderer: screens with
// rectangles and records, their viewports, and a log of the draw calls
// ("clear", "begin 0", "viewport x y w h").
class FakeScreenTable : public RAppRenderer {
public:
    static constexpr int32_t kMaxScreens = 4;

    // Takes at most kMaxScreens rectangles, as the arrays are filled without a bounds check.
    explicit FakeScreenTable(std::vector<RAppRect> rects = {{0, 0, 1280, 720}})
    {
        m_count = static_cast<int32_t>(rects.size());
        for (int32_t i = 0; i < m_count; ++i) {
            m_rects[i] = rects[i];
            m_offsets[i] = {rects[i].x0, rects[i].y0};
            m_sizes[i] = {rects[i].x1 - rects[i].x0, rects[i].y1 - rects[i].y0};
            m_order[i] = i;
            // Only the right and bottom edges grow: rectangles ending at x 1280 and 1920 give a
            // bound of 1920.
            m_bounds.x1 = std::max(m_bounds.x1, rects[i].x1);
            m_bounds.y1 = std::max(m_bounds.y1, rects[i].y1);
        }
    }

    RAppRect unionBounds() const override { return m_bounds; }
    int32_t screenCount() const override { return m_count; }
    RAppRect screenRect(int32_t i) const override { return m_rects[i]; }
    RAppScreenRecord screenRecord(int32_t i) const override { return m_records[i]; }
    RPointT<int32_t> viewportOffset(int32_t i) const override { return m_offsets[i]; }
    // Changes the viewport only; the screen's rectangle and the union bounds keep their
    // constructor values.
    void setViewportOffset(int32_t i, RPointT<int32_t> offset) override { m_offsets[i] = offset; }
    RPointT<int32_t> viewportSize(int32_t i) const override { return m_sizes[i]; }
    void setViewportSize(int32_t i, RPointT<int32_t> size) override { m_sizes[i] = size; }
    void updateScreenMatrix(int32_t) override {}
    int32_t drawOrderScreen(int32_t k) const override { return m_order[k]; }
    bool isScreenDisabled(int32_t i) const override { return m_disabled[i]; }
    void clearBackBuffer() override { log.push_back("clear"); }
    void beginScreen(int32_t i) override { log.push_back("begin " + std::to_string(i)); }
    void setViewportAndScissor(int32_t x, int32_t y, int32_t w, int32_t h) override
    {
        log.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                      std::to_string(h));
    }

    RAppScreenRecord& record(int32_t i) { return m_records[i]; }
    // Sets just the flag; the screen still counts in screenCount and keeps its place in the draw
    // order.
    void setDisabled(int32_t i, bool disabled) { m_disabled[i] = disabled; }

    std::vector<std::string> log;

private:
    int32_t m_count = 0;
    RAppRect m_bounds;
    std::array<RAppRect, kMaxScreens> m_rects{};
    std::array<RAppScreenRecord, kMaxScreens> m_records{};
    std::array<RPointT<int32_t>, kMaxScreens> m_offsets{};
    std::array<RPointT<int32_t>, kMaxScreens> m_sizes{};
    // Screens given to the constructor are drawn in index order; unused places stay -1.
    std::array<int32_t, kMaxScreens> m_order{-1, -1, -1, -1};
    std::array<bool, kMaxScreens> m_disabled{};
};

} // namespace qx::test
