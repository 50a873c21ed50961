/*
 * Lists the scene files of one data folder by base name, converting the folder to a UTF-8 host
 * path and the names back to UTF-16.
 */
#include "game/debug/ModelViewerSceneFiles.h"

#include "engine/core/RTextConverter.h"
#include "engine/fs/RFileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<std::u16string> modelviewerfiles::modelSets(const std::u16string& folder)
{
    std::vector<std::u16string> names;
    const RFileSystem* fs = RFileSystem::instance();
    if (!fs)
        return names;
    // The root has no trailing separator.
    std::u16string host = fs->root();
    // Both "/a" and "a" thus end up as the same folder below the root.
    if (folder.empty() || folder.front() != u'/')
        host += u'/';
    host += folder;
    std::string narrow;
    RTextConverter::toStdString(narrow, host.data(), host.size(), RTextEncoding::UTF8);
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an end iterator, so the list stays
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(narrow, error)) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file(error) || path.extension() != ".rxscene")
            continue;
        const std::string stem = path.stem().string();
        std::u16string name;
        RTextConverter::toWString(name, stem.data(), stem.size(), RTextEncoding::UTF8);
        names.push_back(std::move(name));
    }
    // Directory iteration has no guaranteed order.
    std::sort(names.begin(), names.end());
    return names;
}
