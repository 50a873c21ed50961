#pragma once

#include "engine/fs/RFile.h"
#include "engine/fs/RFileLoader.h"
#include "engine/fs/RFileMode.h"

// A memfs package on disk. The whole package document is kept; a package
// with separate bodies keeps its body file open for the loader's lifetime.
class RMemfsFileLoader : public RFileLoader {
public:
    static rs_ptr<RMemfsFileLoader> create(const std::u16string& packagePath);
    ~RMemfsFileLoader() override;

    // Reads the package (heap 0, alignment 4) and opens its body file; any
    // previous package is dropped first.
    bool open(const std::u16string& packagePath);
    // Opens the body file again when the package has one and it is closed.
    void ensureBodyOpen();

    rs_ptr<RMemBlock> loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment) override;
    bool exists(const std::u16string& path) override;
    FileSource fileSource(const std::u16string& path, int32_t heapIndex) override;
    rs_ptr<RMemBlock> readEntryAsync(const std::u16string& path) override;
    bool closeBody() override;

    const rs_ptr<RMemBlock>& document() const { return m_document; }
    const std::u16string& packagePath() const { return m_packagePath; }
    bool hasSeparateBody() const { return m_hasSeparateBody; }
    RFile& bodyFile() { return m_bodyFile; }

protected:
    RMemfsFileLoader() = default;
    // The package's bytes as a file source.
    RFileLoadOptions source(int32_t heapIndex, int32_t alignment);

private:
    rs_ptr<RMemBlock> m_document;
    std::u16string m_packagePath;
    bool m_hasSeparateBody = false;
    RFile m_bodyFile;
    uint32_t m_mode = RFileMode::kLoader;
};
