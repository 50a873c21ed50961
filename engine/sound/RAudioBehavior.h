#pragma once

#include <cstdint>

class RSoundChannel;

// A timed action on one channel (a fade, a delayed stop), kept in one global
// list that the sound manager steps once per frame under its lock. New
// behaviours go in at the head; the list is walked newest first.
class RAudioBehavior {
public:
    explicit RAudioBehavior(RSoundChannel* channel);
    // Unlinks.
    virtual ~RAudioBehavior();
    RAudioBehavior(const RAudioBehavior&) = delete;
    RAudioBehavior& operator=(const RAudioBehavior&) = delete;

    // Called once at least the delay has passed, with the milliseconds since
    // construction; 1 when done.
    virtual int step(RSoundChannel& channel, uint32_t elapsedMs) = 0;

    // Puts a behaviour made with new in the list, which then owns it.
    static void link(RAudioBehavior* behavior, uint32_t delayMs);
    // One pass at the given millisecond clock: behaviours of channels without
    // a sound, and those whose step answers 1, become done; then every done
    // behaviour is deleted.
    static void stepAll(uint32_t nowMs);
    static void markChannelDone(const RSoundChannel* channel);
    static void deleteAll();
    static uint32_t count();

    RSoundChannel* channel() const { return m_channel; }

private:
    static void deleteDone();

    RAudioBehavior* m_next = nullptr;
    RAudioBehavior* m_prev = nullptr;
    bool m_linked = false;
    RSoundChannel* m_channel;
    bool m_done = false;
    uint32_t m_startTime;
    uint32_t m_delay = 0;
};
