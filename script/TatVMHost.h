#pragma once
#include <cstdint>

// What the machine asks of the script manager and of the story pictures,
// which live above it. Without a host these calls do nothing.
class TatVMHost {
public:
    virtual ~TatVMHost() = default;
    // Copies the script data block into the manager's copy of it, holding
    // the script-data lock (the last step of a checkpoint).
    virtual void copyScriptData() = 0;
    // The story picture manager's keyIconWanted.
    virtual void setKeyIconWanted(int32_t value) = 0;
};
