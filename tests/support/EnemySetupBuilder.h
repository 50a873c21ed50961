#pragma once
// Builds "/spec_win/Enemy/EnemySetup.json": one record per enemy id with its
// boxes, scalars, routine names and model path groups, as binary rson.
// Programs that use it link qx_tool_rson.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "tools/rson/RRsonWriter.h"

namespace qx::test {

class EnemySetupBuilder {
public:
    // A new record holding only its id; the copy shares the record, so what
    // the caller sets on it lands in the table.
    RJsonValue add(int32_t id)
    {
        RJsonValue record;
        record.setTable();
        record.set(u"id", RJsonValue(id));
        m_records.push_back(record);
        return record;
    }

    static void numbers(RJsonValue& record, std::u16string_view key, const std::vector<float>& values)
    {
        RJsonValue array;
        array.setArray();
        for (const float v : values)
            array.push(RJsonValue(v));
        record.set(key, array);
    }

    static void integers(RJsonValue& record, std::u16string_view key, const std::vector<int32_t>& values)
    {
        RJsonValue array;
        array.setArray();
        for (const int32_t v : values)
            array.push(RJsonValue(v));
        record.set(key, array);
    }

    // Path groups as the table holds them: "null" between groups.
    static void paths(RJsonValue& record, const std::vector<std::vector<std::u16string>>& groups)
    {
        RJsonValue array;
        array.setArray();
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g > 0)
                array.push(RJsonValue(u"null"));
            for (const std::u16string& path : groups[g])
                array.push(RJsonValue(std::u16string_view(path)));
        }
        record.set(u"pPathTbl", array);
    }

    static void text(RJsonValue& record, std::u16string_view key, std::u16string_view value)
    {
        record.set(key, RJsonValue(value));
    }

    RJsonValue root() const
    {
        RJsonValue array;
        array.setArray();
        for (const RJsonValue& record : m_records)
            array.push(record);
        return array;
    }

    rs_ptr<RMemBlock> bytes() const { return RRsonWriter::writeBlock(root()); }

    void write(const std::filesystem::path& fsroot) const
    {
        const std::vector<uint8_t> data = RRsonWriter::write(root());
        const std::filesystem::path file = fsroot / "spec_win/Enemy/EnemySetup.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    std::streamsize(data.size()));
    }

private:
    std::vector<RJsonValue> m_records;
};

} // namespace qx::test
