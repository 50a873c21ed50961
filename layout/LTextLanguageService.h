#pragma once

#include <cstdint>

#include "engine/app/RAppServiceSlot.h"

// The process-wide text language as the layers read it (0 English, 1
// Japanese, 2 Traditional Chinese, 3 Korean, 4 before set-up). The game's
// text table installs the implementation.
class LTextLanguageService : public RAppServiceSlot<LTextLanguageService> {
public:
    virtual ~LTextLanguageService() = default;
    virtual int32_t textLanguage() const = 0;

    // The installed language, or 4 (the value before set-up) without one.
    static int32_t current()
    {
        const LTextLanguageService* service = get();
        return service ? service->textLanguage() : 4;
    }
};
