#pragma once

#include <cstdint>
#include <map>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "game/play/TovFieldInfo.h"

// The list of playable fields by field id, read from the field set-up file.
// One process-wide instance, made by the application's set-up.
class TovFieldLoader : public RObject {
public:
    static constexpr const char16_t* kSetupFile = u"/spec_win/Fld/FieldSetup.json";

    // Reads the set-up file; a missing file keeps the list as it is.
    void load();
    // Replaces the list with the records of the root array; a later record
    // of an id replaces the earlier one.
    void parse(const rs_ptr<RMemBlock>& file);

    const std::map<int32_t, rs_ptr<TovFieldInfo>>& fields() const { return m_fields; }
    // Null when the field has no record.
    rs_ptr<TovFieldInfo> find(int32_t id) const;

    // The process-wide list, or null before the set-up made it.
    static TovFieldLoader* instance() { return s_instance.get(); }
    static void setInstance(rs_ptr<TovFieldLoader> loader) { s_instance = std::move(loader); }

private:
    std::map<int32_t, rs_ptr<TovFieldInfo>> m_fields;

    static inline rs_ptr<TovFieldLoader> s_instance;
};
