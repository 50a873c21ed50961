#pragma once

#include "engine/fs/RFileLoader.h"

// A whole memfs document held in memory, such as the built-in package; it
// cannot have a body file.
class RExpandedMemfsFileLoader : public RFileLoader {
public:
    // Null for a document with separate bodies.
    static rs_ptr<RExpandedMemfsFileLoader> create(const rs_ptr<RMemBlock>& document);

    rs_ptr<RMemBlock> loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment) override;
    // Answered from the document, as the other slots are.
    bool exists(const std::u16string& path) override;
    FileSource fileSource(const std::u16string& path, int32_t heapIndex) override;

    const rs_ptr<RMemBlock>& document() const { return m_document; }

private:
    explicit RExpandedMemfsFileLoader(const rs_ptr<RMemBlock>& document);

    rs_ptr<RMemBlock> m_document;
};
