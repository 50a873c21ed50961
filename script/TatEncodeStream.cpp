#include "script/TatEncodeStream.h"

#include "engine/fs/RResourceUtil.h"

bool TatEncodeStream::open(const std::u16string& path)
{
    m_path = path;
    m_source = RResourceUtil::loadFile(u"/", path, 0);
    m_putBack.clear();
    m_cursor = 0;
    if (!m_source) {
        m_bytes = nullptr;
        m_size = 0;
        return false;
    }
    m_bytes = m_source->data();
    m_size = static_cast<size_t>(m_source->size());
    return true;
}

int32_t TatEncodeStream::getChar()
{
    if (!m_putBack.empty()) {
        const int32_t character = m_putBack.back();
        m_putBack.pop_back();
        return character;
    }
    // A byte-order mark is no character wherever it stands.
    int32_t character;
    do
        character = decode();
    while (character == 0xFEFF);
    return character;
}

// Strict UTF-8: a malformed, overlong or surrogate sequence and a value past
// U+10FFFF become U+FFFD; a byte that cannot continue the sequence is left
// to start the next one. A sequence cut off by the end ends the stream.
int32_t TatEncodeStream::decode()
{
    if (m_cursor >= m_size)
        return kEnd;
    const uint8_t lead = m_bytes[m_cursor++];
    if (lead < 0x80)
        return lead;
    size_t length;
    uint32_t value;
    uint32_t minimum;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
        length = 5, value = 0, minimum = 0xFFFFFFFFu;
    } else if (lead >= 0xFC && lead <= 0xFD) {
        length = 6, value = 0, minimum = 0xFFFFFFFFu;
    } else {
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if (m_cursor >= m_size)
            return kEnd;
        const uint8_t next = m_bytes[m_cursor];
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        ++m_cursor;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    return static_cast<int32_t>(value);
}
