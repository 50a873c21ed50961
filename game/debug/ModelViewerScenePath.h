#pragma once

#include <optional>
#include <string>

// Where the model viewer's picked scene lies: the root prefix (the folder
// of "QMD_DTV_PATH" and the data root "fsroot/" below it), and the engine
// path of a picked ".rxscene" file below that prefix.
namespace modelviewerpath {

// At most this many units of the variable are read.
constexpr size_t kVariableLimit = 1024;

// The variable's value, cut to kVariableLimit units, with "fsroot/".
std::u16string rootPrefix();

struct EnginePath {
    // With a leading and a trailing '/'.
    std::u16string folder;
    // The file name without ".rxscene".
    std::u16string baseName;
};

// The picked file as the engine reads it; nothing when the file, once both
// paths are made canonical, does not lie below the prefix.
std::optional<EnginePath> toEnginePath(const std::u16string& rootPrefix, const std::u16string& picked);

}
