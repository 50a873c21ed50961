/*
 * Maps virtual button and axis ids to lists of physical indices, held in fixed tables indexed by
 * id. The two factories fill these tables with the default keyboard and joystick layouts, and the
 * lookups hand out views of them. Indices keep the order in which they were added, which is the
 * order a reader tries them in.
 */
#include "engine/input/SimpleFilter.h"

#include "engine/input/DeviceIndices.h"

namespace qx::input {

// The span points into this filter's own table, so it must not outlive the filter. An unknown id
// gives an empty span, which a loop simply passes over.
std::span<const int32_t> SimpleFilter::axesFor(int32_t id) const
{
    if (id < 0 || id >= kAxisIds)
        return {};
    const Entry& e = m_axes[id];
    return {e.indices.data(), static_cast<size_t>(e.count)};
}

std::span<const int32_t> SimpleFilter::buttonsFor(int32_t id) const
{
    if (id < 0 || id >= kButtonIds)
        return {};
    const Entry& e = m_buttons[id];
    return {e.indices.data(), static_cast<size_t>(e.count)};
}

// Duplicates are not filtered: an index added twice takes two of the eight places.
void SimpleFilter::add(Entry& entry, int32_t index, int32_t limit)
{
    if (entry.count >= kPerId || index < 0 || index >= limit)
        return;
    entry.indices[entry.count++] = index;
}

void SimpleFilter::addButton(int32_t id, int32_t index)
{
    if (id >= 0 && id < kButtonIds)
        add(m_buttons[id], index, kButtonSlots);
}

void SimpleFilter::addAxis(int32_t id, int32_t index)
{
    if (id >= 0 && id < kAxisIds)
        add(m_axes[id], index, kAxisSlots);
}

void SimpleFilter::setButton(int32_t id, int32_t index)
{
    if (id < 0 || id >= kButtonIds)
        return;
    // The old list goes before the new index is checked, so an index out of range leaves the id
    // with no button.
    m_buttons[id] = Entry();
    add(m_buttons[id], index, kButtonSlots);
}

void SimpleFilter::clearButtons()
{
    m_buttons.fill(Entry());
}

rs_ptr<SimpleFilter> SimpleFilter::makeDefaultKeyboardFilter()
{
    struct Map {
        int32_t id;
        int32_t keys[2];
    };
    static constexpr Map kMap[] = {
        {1, {14}},       {50, {14}},  {2, {15}},  {51, {15}},  {3, {16}},  {52, {16}},  {4, {17}},
        {53, {17}},      {5, {18, 110}}, {20, {18, 110}}, {6, {20, 112}}, {21, {20, 112}}, {22, {105}},
        {23, {87}},      {24, {90}},  {25, {89}},  {26, {78, 18}}, {27, {79}}, {28, {93}}, {29, {88}},
        {54, {133}},     {55, {127}}, {56, {129}}, {57, {130}}, {58, {95}}, {59, {97}}, {60, {96}},
        {61, {98}},      {62, {92}},  {63, {108}},
    };
    rs_ptr<SimpleFilter> f(new SimpleFilter());
    for (const Map& m : kMap) {
        for (int32_t key : m.keys) {
            // Rows with one key have 0 in the second place. add would accept 0 as an index, so it
            // has to be skipped here.
            if (key != 0)
                f->addButton(m.id, key);
        }
    }
    return f;
}

rs_ptr<SimpleFilter> SimpleFilter::makeDefaultJoystickFilter()
{
    rs_ptr<SimpleFilter> f(new SimpleFilter());
    for (int32_t d = 0; d < 4; ++d) {
        // Ids 1 to 4 answer to a hat direction or to the matching axis direction, while ids 50 to
        // 53 below get the hat alone.
        f->addButton(1 + d, kHatFirst + d);
        f->addButton(1 + d, kAxisDirectionFirst + d);
    }
    f->addButton(5, kJoyButtonFirst);
    f->addButton(20, kJoyButtonFirst);
    f->addButton(6, kJoyButtonFirst + 1);
    f->addButton(21, kJoyButtonFirst + 1);
    for (int32_t n = 0; n < 8; ++n)
        f->addButton(22 + n, kJoyButtonFirst + 2 + n);
    for (int32_t n = 0; n < 6; ++n)
        f->addButton(31 + n, kJoyButtonFirst + 10 + n);
    for (int32_t n = 0; n < 12; ++n)
        f->addButton(50 + n, kHatFirst + n);
    f->addButton(62, 170);
    f->addButton(63, 169);
    f->addButton(64, 172);
    f->addButton(65, 171);
    f->addAxis(1, kJoyAxisFirst);
    f->addAxis(2, kJoyAxisFirst + 1);
    f->addAxis(3, kJoyAxisFirst + 2);
    // Axis id 4 gathers three physical axes, and VirtualDevice::getAxis returns the first of them
    // that is active.
    for (int32_t a = 3; a < 6; ++a)
        f->addAxis(4, kJoyAxisFirst + a);
    return f;
}

} // namespace qx::input
