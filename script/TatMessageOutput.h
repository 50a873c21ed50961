#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/RStringUtil.h"

// Where the machine's messages go: each is formatted into a buffer of 1,024
// units (1,023 characters at most) that nothing shows. A hook, when set,
// sees every message; the tests read the machine through it.
class TatMessageOutput {
public:
    static constexpr size_t kLimit = 1023;
    using Hook = std::function<void(std::u16string_view)>;

    template <typename... Args>
    void report(std::u16string_view fmt, const Args&... args)
    {
        deliver(RStringUtil::format(fmt, args...));
    }

    void setHook(Hook hook) { m_hook = std::move(hook); }
    const std::u16string& last() const { return m_buffer; }

private:
    void deliver(std::u16string text);

    std::u16string m_buffer;
    Hook m_hook;
};
