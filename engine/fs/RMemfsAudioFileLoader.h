#pragma once

#include "engine/fs/RMemfsFileLoader.h"

// A memfs package of sound: the sound front-end reads whole entries through
// loadFile and streams bodies through readEntryAsync, both as any package
// loader does.
class RMemfsAudioFileLoader : public RMemfsFileLoader {
public:
    static rs_ptr<RMemfsAudioFileLoader> create(const std::u16string& packagePath);

private:
    RMemfsAudioFileLoader() = default;
};
