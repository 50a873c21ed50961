#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/TatDataBuffer.h"
#include "script/TatModuleHeader.h"
#include "script/TatModuleTables.h"

class TatMessageOutput;

// One loaded script file.
class TatModule {
public:
    TatModule() = default;
    explicit TatModule(std::u16string modulePath) : path(std::move(modulePath)) {}

    // Checks a module image (header, data block, code) and fills the
    // header, the tables and the code buffer from it. Every failure but a
    // truncated data block or code reports its message; the module is then
    // unusable and the caller frees it.
    bool loadImage(const uint8_t* image, size_t size, TatMessageOutput& messages);

    int32_t index = -1;
    std::u16string path;
    TatModuleHeader header;
    std::unique_ptr<TatModuleTables> tables;
    std::unique_ptr<TatDataBuffer> code = std::make_unique<TatDataBuffer>();
};
