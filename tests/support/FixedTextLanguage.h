#pragma once

#include <cstdint>

#include "layout/LTextLanguageService.h"

namespace qx::test {

// The text language the layers read, installed while this lives.
class FixedTextLanguage : public LTextLanguageService {
public:
    FixedTextLanguage() { install(this); }
    ~FixedTextLanguage() override { install(nullptr); }
    FixedTextLanguage(const FixedTextLanguage&) = delete;
    FixedTextLanguage& operator=(const FixedTextLanguage&) = delete;

    int32_t textLanguage() const override { return language; }
    int32_t language = 0;
};

} // namespace qx::test
