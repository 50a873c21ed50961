/*
 * Builds the table from keyboard index to Windows virtual keys at compile time and hands out a
 * reference to it. The additions must come to exactly kKeyTableSize: one too many fails to
 * compile, and one too few leaves a zeroed entry at the end.
 */
#include "engine/input/KeyTable.h"

namespace qx::input {

namespace {

constexpr std::array<KeyTableEntry, kKeyTableSize> buildTable()
{
    std::array<KeyTableEntry, kKeyTableSize> t{};
    int32_t n = 0;
    auto add = [&](uint32_t index, uint32_t key1, uint32_t key2 = 0, uint32_t mask = 0x80) {
        t[n++] = {index, key1, key2, mask};
    };
    // Index 1 is either Shift key, 2 the left and 3 the right one; Ctrl, Alt and the Windows keys
    // follow the same pattern.
    add(1, 0xA0, 0xA1);
    add(2, 0xA0);
    add(3, 0xA1);
    add(4, 0xA2, 0xA3);
    add(5, 0xA2);
    add(6, 0xA3);
    add(7, 0xA4, 0xA5);
    add(8, 0xA4);
    add(9, 0xA5);
    add(10, 0x5B, 0x5C);
    add(11, 0x5B);
    add(12, 0x5C);
    add(13, 0x5D);
    add(14, 0x26);
    add(15, 0x28);
    add(16, 0x25);
    add(17, 0x27);
    add(18, 0x0D);
    add(19, 0x20);
    add(20, 0x1B);
    add(21, 0x09);
    add(22, 0x08);
    add(23, 0x2E);
    add(24, 0x2D);
    add(25, 0x24);
    add(26, 0x23);
    add(27, 0x21);
    add(28, 0x22);
    add(29, 0x2C);
    add(31, 0x14);
    add(32, 0x90);
    add(33, 0x91);
    // Breaks the index order: slot 29 holds index 31 and slot 32 holds index 30, so find entries
    // by their index field, not by position.
    add(30, 0x13);
    add(34, 0x0C);
    add(35, 0xF3);
    add(36, 0xF4);
    add(37, 0x1C);
    add(38, 0x1D);
    add(39, 0xF2);
    add(40, 0);
    add(41, 0);
    add(42, 0x15);
    add(43, 0x19);
    // The same lock keys as 31 to 33, tested for the toggle bit: 31 is down while Caps Lock is
    // pressed, 44 while it is on.
    add(44, 0x14, 0, 0x01);
    add(45, 0x90, 0, 0x01);
    add(46, 0x91, 0, 0x01);
    // Not in code order, so a base plus i would not do: volume up, 0xAF, gets index 55 and volume
    // down, 0xAE, gets 56.
    constexpr uint32_t kMedia[] = {0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAF,
                                   0xAE, 0xB3, 0xB2, 0xB1, 0xB0, 0xB4, 0xB5, 0xB6, 0xB7};
    for (uint32_t i = 0; i < 18; ++i)
        add(47 + i, kMedia[i]);
    for (uint32_t i = 0; i < 12; ++i)
        add(65 + i, 0x70 + i);
    for (uint32_t i = 0; i < 10; ++i)
        add(77 + i, 0x30 + i);
    for (uint32_t i = 0; i < 26; ++i)
        add(87 + i, 0x41 + i);
    constexpr uint32_t kOem[] = {0xBC, 0xBE, 0xBD, 0xBB, 0xBA, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
    for (uint32_t i = 0; i < 12; ++i)
        add(113 + i, kOem[i]);
    for (uint32_t i = 0; i < 10; ++i)
        add(125 + i, 0x60 + i);
    add(135, 0x6B);
    add(136, 0x6D);
    add(137, 0x6A);
    add(138, 0x6F);
    add(139, 0x6E);
    add(140, 0x6C);
    return t;
}

constexpr std::array<KeyTableEntry, kKeyTableSize> kTable = buildTable();

}

const std::array<KeyTableEntry, kKeyTableSize>& keyTable()
{
    return kTable;
}

} // namespace qx::input
