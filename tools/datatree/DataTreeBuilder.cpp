/*
 * Maps output names to their source files and produces them one at a time. Two folders below the
 * source root feed it: files that are taken over byte for byte and descriptions from which
 * GeneratedFile makes the bytes. outputs() derives the names from what lies on disk, and build()
 * goes the opposite way from a name to its source, so both must agree on the folder names and the
 * suffix. Apart from the source root the object holds no state.
 */
#include "tools/datatree/DataTreeBuilder.h"

#include "platform/sys/SysUtf.h"
#include "engine/data/RJsonParser.h"
#include "tools/datatree/GeneratedFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qx::tools {

namespace {

constexpr const char* kCopied = "fsroot";
constexpr const char* kGenerated = "gen";
constexpr const char* kDescription = ".json";

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Replaces the old contents. An empty file counts as success with no bytes.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The error is dropped because a folder that could not be made leads to a failed open, which
    // the return value reports.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Sorted, so that the list (and the build's order) is the same on every host.
std::vector<std::string> filesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code missing;
    // The error-code forms do not throw while opening or advancing, so a missing folder simply
    // yields an empty list.
    for (std::filesystem::recursive_directory_iterator it(folder, missing), end; !missing && it != end;
         it.increment(missing)) {
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Compares the extension exactly, so ".JSON" is not checked. Other files are copied without being
// parsed.
bool parsedAsJson(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".json" || extension == ".rson" || extension == ".ini";
}

bool parse(const std::vector<uint8_t>& bytes, RJsonValue& value, std::string& error)
{
    std::u16string detail;
    value = RJsonParser::parse(bytes.data(), bytes.size(), &detail);
    // Success is judged by the absence of a message, not by the value.
    if (detail.empty())
        return true;
    error = qx::sys::utf16ToUtf8(detail);
    return false;
}

}

DataTreeBuilder::DataTreeBuilder(std::filesystem::path sourceRoot) : m_sourceRoot(std::move(sourceRoot)) {}

std::vector<std::string> DataTreeBuilder::outputs() const
{
    std::vector<std::string> all = filesBelow(m_sourceRoot / kCopied);
    const std::string suffix = kDescription;
    for (const std::string& description : filesBelow(m_sourceRoot / kGenerated)) {
        // Requires a name in front of the suffix and removes one suffix: "ui/a.png.json" gives
        // "ui/a.png", and "b.json.json" gives "b.json".
        if (description.size() > suffix.size() && description.ends_with(suffix))
            all.push_back(description.substr(0, description.size() - suffix.size()));
    }
    std::sort(all.begin(), all.end());
    return all;
}

bool DataTreeBuilder::build(const std::filesystem::path& outRoot, const std::string& output, std::string& error) const
{
    const std::filesystem::path copied = m_sourceRoot / kCopied / output;
    const std::filesystem::path described = m_sourceRoot / kGenerated / (output + kDescription);
    // When both folders could supply the output, the copied file wins.
    const bool isCopied = std::filesystem::is_regular_file(copied);
    const std::filesystem::path source = isCopied ? copied : described;
    std::vector<uint8_t> bytes;
    if (!readFile(source, bytes)) {
        error = output + ": no source";
        return false;
    }
    RJsonValue value;
    std::string detail;
    // A description has to parse whatever its name, since generate needs the value; a copied file
    // is parsed merely as a check, and its original bytes are written.
    if ((!isCopied || parsedAsJson(copied)) && !parse(bytes, value, detail)) {
        error = source.generic_string() + ": " + detail;
        return false;
    }
    // From here bytes holds the generated contents instead of the description's text.
    if (!isCopied && !GeneratedFile::generate(value, {output, m_sourceRoot}, bytes, detail)) {
        error = source.generic_string() + ": " + detail;
        return false;
    }
    if (!writeFile(outRoot / output, bytes)) {
        error = (outRoot / output).generic_string() + ": cannot write";
        return false;
    }
    return true;
}

bool DataTreeBuilder::buildAll(const std::filesystem::path& outRoot, std::string& error) const
{
    const std::vector<std::string> all = outputs();
    // Stops at the first failure, so error describes that output; those built before it stay on
    // disk.
    return std::all_of(all.begin(), all.end(), [&](const std::string& output) { return build(outRoot, output, error); });
}

}
