#pragma once

#include <cstdint>

class LGameData;

// The user save sent at the end of an attempt, and the wait on it.
class LSaveUpload {
public:
    static constexpr int32_t kNoticeFrames = 600;

    // During online play the play data's user save goes to request slot 0.
    static void send(const LGameData& data);
    // False while request slot 0 is busy. A failed upload clears the slot
    // and shows the upload-failed notice for kNoticeFrames; it counts as
    // settled.
    static bool settled();
};
