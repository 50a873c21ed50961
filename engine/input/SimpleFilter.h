#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/input/Filter.h"

#include <array>

namespace qx::input {

// Up to eight physical indices per virtual id; further ones, and ids or
// indices outside the tables, are ignored.
class SimpleFilter : public Filter {
public:
    static constexpr int32_t kButtonIds = 201;
    static constexpr int32_t kAxisIds = 51;
    static constexpr int32_t kPerId = 8;

    std::span<const int32_t> axesFor(int32_t id) const override;
    std::span<const int32_t> buttonsFor(int32_t id) const override;

    void addButton(int32_t id, int32_t index);
    void addAxis(int32_t id, int32_t index);
    // Replaces the list of one id with a single index.
    void setButton(int32_t id, int32_t index);
    void clearButtons();

    static rs_ptr<SimpleFilter> makeDefaultKeyboardFilter();
    static rs_ptr<SimpleFilter> makeDefaultJoystickFilter();

private:
    struct Entry {
        int32_t count = 0;
        std::array<int32_t, kPerId> indices{};
    };
    static void add(Entry& entry, int32_t index, int32_t limit);

    std::array<Entry, kButtonIds> m_buttons{};
    std::array<Entry, kAxisIds> m_axes{};
};

} // namespace qx::input
