/*
 * Finds, reads and links script modules. loadModule() returns the index of a module that is
 * already there; otherwise readModule() compiles the source or reads a bytecode image, and
 * linkModule() gives the module its index and enters its function and global names in tables
 * shared by all modules. The includes follow through the same path, recursively.
 */
#include "script/TatVM.h"

#include "engine/core/RMemBlock.h"
#include "engine/core/RPathUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "script/TatEncodeContext.h"

using namespace tatvalue;

namespace {

const std::u16string kImageRoot = u"/script_tat";
const std::u16string kImageFolder = u"/script_tat/_bytecode";

} // namespace

// Stored paths are normalized by readModule(), so the argument has to be normalized too before the
// comparison.
TatModule* TatVM::findModule(std::u16string_view path) const
{
    const std::u16string normal = RPathUtil::normalize(path);
    for (const std::unique_ptr<TatModule>& module : m_modules) {
        if (module->path == normal)
            return module.get();
    }
    return nullptr;
}

bool TatVM::parseBytecode(const RMemBlock& block, TatModule& module)
{
    return module.loadImage(block.data(), static_cast<size_t>(block.size()), m_messages);
}

// The result is handed out only after a complete read; on failure, or with an unknown mode, out
// keeps what it held.
bool TatVM::readModule(std::unique_ptr<TatModule>& out, std::u16string_view path, int32_t mode)
{
    std::unique_ptr<TatModule> module = std::make_unique<TatModule>(RPathUtil::normalize(path));
    if (mode == kCompileSource) {
        if (!TatEncodeContext::compileFile(*module, module->path))
            return false;
    } else if (mode == kReadImage) {
        const std::u16string relative = RPathUtil::relativePath(module->path, kImageRoot);
        const std::u16string imagePath =
            RPathUtil::replaceExtension(RPathUtil::join(kImageFolder, relative), u".tatc");
        const rs_ptr<RMemBlock> block = RResourceUtil::loadFile(kImageRoot, imagePath, 0);
        if (!block || !parseBytecode(*block, *module))
            return false;
    } else {
        return false;
    }
    out = std::move(module);
    return true;
}

int32_t TatVM::loadModule(std::u16string_view path)
{
    if (const TatModule* loaded = findModule(path))
        return loaded->index;
    std::unique_ptr<TatModule> module;
    if (!readModule(module, path, moduleMode))
        return -1;
    // The module is linked before its includes load. Two files that include each other therefore
    // end: the second finds the first in m_modules and does not load it again.
    const int32_t index = linkModule(std::move(module));
    if (index < 0)
        return -1;
    // The include names are file names of the script folder; one that does
    // not load is skipped.
    const TatModuleTables& tables = *m_modules[index]->tables;
    for (const uint32_t name : tables.includes) {
        const std::u16string includePath = RResourceUtil::scriptPath(tables.strings[name]);
        if (!findModule(includePath))
            loadModule(includePath);
    }
    return index;
}

int32_t TatVM::linkModule(std::unique_ptr<TatModule> module)
{
    if (m_modules.size() >= kMaxModules || !module->tables)
        return -1;
    // The index is the module's place in m_modules and also goes into each function reference, so
    // modules must not be reordered later.
    const int32_t index = static_cast<int32_t>(m_modules.size());
    module->index = index;
    const TatModuleTables& tables = *module->tables;
    m_modules.push_back(std::move(module));
    for (uint32_t i = 0; i < tables.functions.size(); ++i) {
        const std::u16string& name = tables.strings[tables.functions[i].name];
        if (name.empty())
            continue;
        TatNameTable::Entry* entry = m_functionNames.find(name);
        if (entry)
            m_messages.report(u"関数 %s() が二重に定義されました\n", name);
        else
            entry = m_functionNames.insert(name, 0);
        // The latest definition wins, which lets an include loaded afterwards replace a function
        // of its includer. Function 2 of module 1 is stored as (2 << 12) | (1 << 4) | 11 = 8219.
        entry->value = static_cast<int32_t>(makeRef(kTagFunction, static_cast<uint32_t>(index), i));
    }
    for (const uint32_t global : tables.globals) {
        // Globals are shared by name: a name that is already known keeps its slot and its current
        // value, and only a new one gets a slot holding null.
        const std::u16string& name = tables.strings[global];
        if (name.empty() || m_globalNames.find(name))
            continue;
        m_globalNames.insert(name, static_cast<int32_t>(m_globals.size()));
        m_globals.push_back(kNull);
    }
    return index;
}
