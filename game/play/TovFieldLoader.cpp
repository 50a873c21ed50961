/*
 * Reads the set-up file into a map of records keyed by field id, which find then searches.
 */
#include "game/play/TovFieldLoader.h"

#include "engine/data/RJsonUtil.h"
#include "engine/fs/RResourceUtil.h"

namespace {

// The heap that loaded data files are read into.
constexpr int32_t kFileHeap = 1;

}

void TovFieldLoader::load()
{
    if (rs_ptr<RMemBlock> file = RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, kSetupFile, kFileHeap))
        parse(file);
}

void TovFieldLoader::parse(const rs_ptr<RMemBlock>& file)
{
    // Cleared before the root is checked, so a file whose root is no array leaves the list empty.
    m_fields.clear();
    const RJsonValue root = RJsonUtil::parse(file);
    if (root.type() != RJsonValue::Array)
        return;
    for (int32_t k = 0, n = root.count(); k < n; ++k) {
        rs_ptr<TovFieldInfo> info = TovFieldInfo::read(root.at(k));
        // Copied out so that the key does not refer into the record whose pointer is moved in the
        // same call.
        const int32_t id = info->id;
        m_fields.insert_or_assign(id, std::move(info));
    }
}

rs_ptr<TovFieldInfo> TovFieldLoader::find(int32_t id) const
{
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}
