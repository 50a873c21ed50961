#pragma once

#include "engine/fs/RFileLoader.h"
#include "engine/fs/RFileMode.h"

// A folder of the data tree: every path is joined to the root folder (an
// engine path) and loaded from the directory tree.
class RDirFileLoader : public RFileLoader {
public:
    static rs_ptr<RDirFileLoader> create(const std::u16string& root);

    rs_ptr<RMemBlock> loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment) override;
    bool exists(const std::u16string& path) override;
    FileSource fileSource(const std::u16string& path, int32_t heapIndex) override;

    const std::u16string& root() const { return m_root; }
    uint32_t mode() const { return m_mode; }

private:
    explicit RDirFileLoader(const std::u16string& root);
    std::u16string fullPath(const std::u16string& path) const;

    std::u16string m_root;
    uint32_t m_mode = RFileMode::kLoader;
};
