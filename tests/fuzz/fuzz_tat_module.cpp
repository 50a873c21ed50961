// The module-image reader, then the interpreter on an image that passed.
// Input: a ".tatc" image, as tatasm seeds writes them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/TatVM.h"
#include "script/TatVMHost.h"
#include "tests/fuzz/FuzzBlock.h"

namespace {

constexpr int kSteps = 4096;
constexpr int kCalls = 8;

// A pending jump to a label that the image is unlikely to define makes the
// machine take a checkpoint before every instruction; the host re-arms it
// there and suspends the run once the step budget is spent, so that an
// endless loop in the image ends.
class BudgetHost : public TatVMHost {
public:
    explicit BudgetHost(TatVM& vm) : m_vm(vm) {}
    void copyScriptData() override
    {
        if (++m_steps >= kSteps)
            m_vm.runState = TatVM::kSuspended;
        else if (m_vm.jump.state == 0)
            m_vm.requestJump(u"", kLabel);
    }
    void setKeyIconWanted(int32_t) override {}
    static constexpr const char16_t* kLabel = u"\x01fuzz";

private:
    TatVM& m_vm;
    int m_steps = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    if (!block)
        return 0;
    TatVM vm;
    vm.prepare();
    BudgetHost host(vm);
    vm.setHost(&host);
    auto module = std::make_unique<TatModule>(u"/script_tat/fuzz.txt");
    if (!vm.parseBytecode(*block, *module) || vm.linkModule(std::move(module)) < 0)
        return 0;
    if (!vm.startModule(u"/script_tat/fuzz.txt"))
        return 0;
    vm.requestJump(u"", BudgetHost::kLabel);
    for (int call = 0; call < kCalls && vm.runState == TatVM::kRunning; ++call)
        vm.execute();
    vm.Release();
    return 0;
}
