/*
 * Cuts a message to the limit, stores it, then calls the hook if one is set.
 */
#include "script/TatMessageOutput.h"

void TatMessageOutput::deliver(std::u16string text)
{
    if (text.size() > kLimit)
        text.resize(kLimit);
    m_buffer = std::move(text);
    if (m_hook)
        m_hook(m_buffer);
}
