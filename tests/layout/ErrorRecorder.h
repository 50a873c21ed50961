#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layout/LErrorDisplay.h"

// Installed for its lifetime: keeps every error the layout library shows.
class ErrorRecorder : public LErrorDisplay {
public:
    ErrorRecorder() { LErrorDisplaySlot::install(this); }
    ~ErrorRecorder() override { LErrorDisplaySlot::install(nullptr); }
    void showError(const std::u16string& caption, const std::u16string& text) override
    {
        shown.emplace_back(caption, text);
    }
    std::vector<std::pair<std::u16string, std::u16string>> shown;
};
