#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "script/TatVM.h"
#include "script/TatVMHost.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/tatasm/TatAssembler.h"

namespace script_test {

// Records what the machine asks of the script manager and story pictures.
class RecordingHost : public TatVMHost {
public:
    void copyScriptData() override { ++copies; }
    void setKeyIconWanted(int32_t value) override { keyIconWanted = value; }
    int copies = 0;
    int32_t keyIconWanted = 0;
};

inline std::vector<uint8_t> assemble(std::string_view source)
{
    return TatAssembler().assemble(source);
}

inline std::string bytesText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A machine reading ".tatc" images from a fresh data tree, with its
// messages collected.
class TatVMTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        vm.prepare();
        vm.moduleMode = TatVM::kReadImage;
        vm.setHost(&host);
        vm.messages().setHook([this](std::u16string_view text) { messages.emplace_back(text); });
    }

    // A machine as after boot: no modules, names or globals.
    void fresh()
    {
        ASSERT_TRUE(vm.Release());
        vm.prepare();
        vm.moduleMode = TatVM::kReadImage;
    }

    // The engine path a module of that name is loaded by.
    static std::u16string pathOf(const std::string& name)
    {
        return u"/script_tat/" + std::u16string(name.begin(), name.end()) + u".txt";
    }

    void putImage(const std::string& name, const std::vector<uint8_t>& image)
    {
        put("/script_tat/_bytecode/" + name + ".tatc", bytesText(image));
    }

    int32_t load(const std::string& name, std::string_view source)
    {
        putImage(name, assemble(source));
        return vm.loadModule(pathOf(name));
    }

    // Loads and starts a module; the first execute call runs it.
    void start(const std::string& name, std::string_view source)
    {
        ASSERT_GE(load(name, source), 0);
        ASSERT_TRUE(vm.startModule(pathOf(name)));
    }

    // Calls execute until the run leaves state 1 or the calls run out.
    int runToEnd(int calls = 1000)
    {
        int n = 0;
        while (vm.runState == TatVM::kRunning && n < calls) {
            vm.execute();
            ++n;
        }
        return n;
    }

    TatValue global(std::u16string_view name)
    {
        const TatNameTable::Entry* entry = vm.globalNames().find(name);
        return entry ? vm.globals()[size_t(entry->value)] : 0;
    }

    bool saw(std::u16string_view text) const
    {
        for (const std::u16string& message : messages) {
            if (message == text)
                return true;
        }
        return false;
    }

    TatVM vm;
    RecordingHost host;
    std::vector<std::u16string> messages;
};

} // namespace script_test
