#include "platform/arcade/ArcadeCallLog.h"

#include <deque>
#include <mutex>

namespace qx::arcadelib::calllog {

namespace {

struct Log {
    std::mutex lock;
    std::deque<std::string> calls;
};

Log& log()
{
    static Log l;
    return l;
}

}

void record(const char* name, std::initializer_list<std::string> arguments)
{
    std::string call = name;
    call += '(';
    for (const std::string& argument : arguments) {
        if (call.back() != '(')
            call += ", ";
        call += argument;
    }
    call += ')';
    Log& l = log();
    std::lock_guard guard(l.lock);
    if (l.calls.size() == kKeptCalls)
        l.calls.pop_front();
    l.calls.push_back(std::move(call));
}

std::vector<std::string> entries()
{
    Log& l = log();
    std::lock_guard guard(l.lock);
    return {l.calls.begin(), l.calls.end()};
}

void clear()
{
    Log& l = log();
    std::lock_guard guard(l.lock);
    l.calls.clear();
}

}
