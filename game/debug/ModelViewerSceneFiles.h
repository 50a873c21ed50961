#pragma once

#include <string>
#include <vector>

namespace modelviewerfiles {

// The model sets of an engine folder of the data tree: the base names of
// its ".rxscene" files, sorted; none when the folder cannot be read.
std::vector<std::u16string> modelSets(const std::u16string& folder);

}
