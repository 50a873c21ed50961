#pragma once

#include "engine/fs/RMemfsFileLoader.h"

// A memfs package of sound: the sound front-end reads whole entries through
// loadFile and streams bodies through readEntryAsync.
class RMemfsAudioFileLoader : public RMemfsFileLoader {
public:
    static rs_ptr<RMemfsAudioFileLoader> create(const std::u16string& packagePath);

    rs_ptr<RMemBlock> loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment) override;

private:
    RMemfsAudioFileLoader() = default;
};
