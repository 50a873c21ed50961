/*
 * Converts between host paths and the engine's paths below the data root. rootPrefix builds the
 * host side from the environment, and toEnginePath splits a picked file into engine folder and
 * base name, or gives nothing if it lies elsewhere.
 */
#include "game/debug/ModelViewerScenePath.h"

#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/fs/RFileSystem.h"

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path hostPath(const std::u16string& path)
{
    std::string narrow;
    RTextConverter::toStdString(narrow, path.data(), path.size(), RTextEncoding::UTF8);
    return std::filesystem::path(narrow);
}

std::u16string wide(const std::string& text)
{
    std::u16string out;
    RTextConverter::toWString(out, text.data(), text.size(), RTextEncoding::UTF8);
    return out;
}

constexpr std::u16string_view kSceneExtension = u".rxscene";

}

std::u16string modelviewerpath::rootPrefix()
{
    std::u16string folder = RStringUtil::expandEnvironment(u"${QMD_DTV_PATH}");
    if (folder.size() > kVariableLimit)
        folder.resize(kVariableLimit);
    return folder + RFileSystem::kRootFolder;
}

std::optional<modelviewerpath::EnginePath> modelviewerpath::toEnginePath(const std::u16string& rootPrefix,
                                                                          const std::u16string& picked)
{
    // Both made canonical first: a raw prefix test lets "../" climb out.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(hostPath(rootPrefix), error);
    if (error)
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::weakly_canonical(hostPath(picked), error);
    if (error)
        return std::nullopt;
    // With the root /d/fsroot, /d/fsroot/a/b.rxscene becomes a/b.rxscene. /d/x.rxscene becomes
    // ../x.rxscene and is refused, as is the root itself, which gives ".".
    const std::filesystem::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return std::nullopt;
    EnginePath out;
    out.folder = u"/";
    // For a/b.rxscene the folder is "/a/"; a file directly below the root keeps "/".
    if (relative.has_parent_path())
        out.folder += wide(relative.parent_path().generic_string()) + u"/";
    out.baseName = wide(relative.filename().string());
    // The cut goes by length alone, so callers must pass a ".rxscene" file: "b.rxscene" leaves
    // "b".
    if (out.baseName.size() >= kSceneExtension.size())
        out.baseName.resize(out.baseName.size() - kSceneExtension.size());
    return out;
}
