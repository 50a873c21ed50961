#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qx::tools {

// Builds the game's data tree from its readable sources: "fsroot/" holds
// files whose source is their own format (JSON, rson text, ini), checked by
// the engine's parser and copied; "gen/" holds one JSON description per
// generated file, named after it with ".json" added. Every output depends
// on its source alone, so each can be built on its own.
class DataTreeBuilder {
public:
    explicit DataTreeBuilder(std::filesystem::path sourceRoot);

    // The outputs' paths below the tree, sorted, with '/' separators.
    std::vector<std::string> outputs() const;
    // Writes one output below outRoot; false with the reason in error when
    // its source does not parse or the file cannot be written.
    bool build(const std::filesystem::path& outRoot, const std::string& output, std::string& error) const;
    bool buildAll(const std::filesystem::path& outRoot, std::string& error) const;

private:
    std::filesystem::path m_sourceRoot;
};

}
