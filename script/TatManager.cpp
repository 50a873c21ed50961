/*
 * Keeps the script machine, its command registration and the integer slots that scripts calculate
 * with. boot builds the machine, and until it has succeeded startScript and jumpToChoice return
 * false and the reset calls do nothing. The published instance pointer and the next-event record
 * are process-wide and belong to no single manager, so an event can be recorded while none exists.
 * The script data block is shared and is read under its own lock.
 */
#include "script/TatManager.h"

#include <mutex>

#include "engine/core/RPathUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/GameScriptData.h"
#include "script/AdvPictureManager.h"
#include "script/TatCommandTable.h"

constinit RObjectPool TatManager::s_pool;

namespace {

TatManager* s_instance = nullptr;

struct NextEvent {
    std::u16string path;
    int32_t modeId = 0;
};

NextEvent& nextEvent()
{
    static NextEvent record;
    return record;
}

}

// copyScriptData assigns the whole block to an array of this size, so a change of the block's size
// has to be carried into the array type in the header and in boot as well.
static_assert(GameScriptData::kSize == 5080);

TatManager::TatManager(GameScriptData& scriptData) : m_scriptData(scriptData) {}

TatManager::~TatManager()
{
    // Only the published manager withdraws the handle; destroying another one leaves it in place.
    if (s_instance == this)
        s_instance = nullptr;
}

TatManager* TatManager::instance()
{
    return s_instance;
}

void TatManager::setInstance(TatManager* manager)
{
    s_instance = manager;
}

bool TatManager::boot()
{
    // The machine is built in a local and handed to m_vm only once it has a stack, so an early
    // failure leaves m_vm as it was.
    auto vm = std::make_unique<TatVM>();
    if (!vm->Release())
        return false;
    vm->prepare();
    if (!vm->stack())
        return false;
    vm->setHost(this);
    // Entries are registered in table order, and one without a name ends the table.
    for (const TatCommandEntry& entry : tatCommandTable()) {
        if (!entry.name || !vm->registerCFunction(entry.name, entry.function))
            break;
    }
    m_vm = std::move(vm);
    startFlag = 0;
    // The buffer must exist before the copy is taken, since copyScriptData returns at once without
    // it.
    m_dataCopy = std::make_unique<std::array<uint8_t, 5080>>();
    copyScriptData();
    for (size_t i = 0; i < namedValues.size(); ++i)
        namedValues[i] = tatnamedvalues::table()[i].initial;
    return true;
}

void TatManager::shutdown()
{
    if (m_vm)
        m_vm->Release();
    m_vm = nullptr;
    m_dataCopy = nullptr;
}

bool TatManager::startScript(std::u16string_view path)
{
    const std::u16string normalised = RPathUtil::normalize(std::u16string(path));
    if (!m_vm)
        return false;
    TatVM& vm = *m_vm;
    // Checked first, so that a refused start does not suspend the script
    // that is running. The machine's own test sees only commands that call
    // scripts, so the command being run counts too.
    const bool inCommand = vm.stack() && vm.stack()->currentFunction != tatvalue::kHost
        && tatvalue::moduleOf(vm.stack()->currentFunction) == tatvalue::kCModule;
    if (inCommand || vm.isInCFunction()) {
        vm.messages().report(u"TatVM::resetVMStack() - エラー：実行スタックがＣ関数を経由しています\n");
        return false;
    }
    startFlag = 0;
    // From here on the old script is given up: a later failure returns false without resuming it.
    if (vm.runState == TatVM::kRunning)
        vm.runState = TatVM::kSuspended;
    vm.resetVMStack();
    if (vm.runState != TatVM::kIdle)
        return false;
    // Return records of the previous script would send a return in the new one back into the old
    // file.
    vm.returnRecords.clear();
    const int32_t index = vm.loadModule(normalised);
    // The sign is tested before the cast, as a negative index would turn into a huge size_t.
    if (index < 0 || !vm.module(size_t(index)))
        return false;
    vm.choices.clear();
    vm.pendingChoice = 0;
    if (!vm.startModule(vm.module(size_t(index))->path))
        return false;
    vm.checkpointPending = 1;
    vm.execute();
    return true;
}

void TatManager::resetVMStack()
{
    if (m_vm && m_vm->stack())
        m_vm->resetVMStack();
}

void TatManager::clearVM()
{
    if (!m_vm)
        return;
    // The two wait fields are zeroed as well, otherwise the machine would still count as waiting
    // with nothing left to run.
    m_vm->clearExecution();
    m_vm->waitCounter = 0;
    m_vm->waitButton = 0;
}

void TatManager::setKeyIconWanted(int32_t value)
{
    if (AdvPictureManager* pictures = AdvPictureManager::instance())
        pictures->setKeyIconWanted(value);
}

bool TatManager::jumpToChoice(int32_t chosenItem)
{
    if (!m_vm)
        return false;
    for (const TatVM::Choice& choice : m_vm->choices) {
        // Choice numbers are one lower than item numbers, so item 1 picks the entry numbered 0. If
        // two entries share a number, the first one wins.
        if (choice.number + 1 == chosenItem) {
            m_vm->requestJump(choice.file, choice.label);
            return true;
        }
    }
    return false;
}

void TatManager::setLanguage(int32_t language)
{
    namedValues[tatnamedvalues::kNowLocale] = language == 4 ? 1 : language;
}

bool TatManager::setEventScript(std::u16string_view path, int32_t modeId)
{
    // The slash is added only for the test; the path is stored as given. When the file does not
    // exist, the earlier record stays.
    if (!RResourceUtil::exists(u"", u"/" + std::u16string(path)))
        return false;
    nextEvent().path = std::u16string(path);
    nextEvent().modeId = modeId;
    return true;
}

const std::u16string& TatManager::nextEventPath()
{
    return nextEvent().path;
}

int32_t TatManager::nextEventMode()
{
    return nextEvent().modeId;
}

void TatManager::copyScriptData()
{
    if (!m_dataCopy)
        return;
    // The lock is held to the end of the function, so the copy cannot mix bytes from before and
    // after a write made under the same lock.
    std::scoped_lock lock(m_scriptData.lock());
    *m_dataCopy = m_scriptData.bytes();
}
