#include "engine/core/RPathUtil.h"

#include <algorithm>
#include <optional>

namespace {

bool isSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

size_t lastSeparator(std::u16string_view path)
{
    return path.find_last_of(u"/\\");
}

std::u16string joinParts(const std::vector<std::u16string>& parts, std::u16string_view separator)
{
    if (parts.size() == 1 && parts[0].empty())
        return std::u16string(separator);
    std::u16string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

// The join itself; nullopt when ".." would climb above the base's root.
std::optional<std::u16string> tryJoin(std::u16string_view base, std::u16string_view relative,
                                      std::u16string_view separator)
{
    if (!relative.empty() && isSeparator(relative[0]))
        relative.remove_prefix(1);
    // A drive letter is a root as much as a leading separator is.
    const std::u16string_view firstPart = base.substr(0, base.find_first_of(u"/\\"));
    const bool rooted = (!base.empty() && isSeparator(base[0])) ||
                        firstPart.find(u':') != std::u16string_view::npos;
    std::vector<std::u16string> kept;
    auto take = [&](std::vector<std::u16string>&& parts) {
        for (std::u16string& part : parts) {
            if (part == u".")
                continue;
            if (part == u".." && !kept.empty() && kept.back() != u"..") {
                if (rooted && kept.size() == 1)
                    return false;
                kept.pop_back();
                continue;
            }
            kept.push_back(std::move(part));
        }
        return true;
    };
    if (!take(RPathUtil::split(base)) || !take(RPathUtil::split(relative)))
        return std::nullopt;
    return joinParts(kept, separator);
}

} // namespace

std::u16string RPathUtil::fileName(std::u16string_view path)
{
    const size_t sep = lastSeparator(path);
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

std::u16string RPathUtil::baseName(std::u16string_view path)
{
    std::u16string name = fileName(path);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos)
        name.resize(dot);
    return name;
}

std::u16string RPathUtil::extension(std::u16string_view path)
{
    const std::u16string name = fileName(path);
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

std::u16string RPathUtil::lowerExtension(std::u16string_view path)
{
    std::u16string ext = extension(path);
    for (char16_t& c : ext) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return ext;
}

std::u16string RPathUtil::replaceExtension(std::u16string_view path, std::u16string_view extension)
{
    std::u16string out(path.substr(0, std::min(path.rfind(u'.'), path.size())));
    if (!extension.empty() && extension[0] != u'.')
        out.push_back(u'.');
    out.append(extension);
    return out;
}

std::u16string RPathUtil::directory(std::u16string_view path)
{
    const size_t sep = lastSeparator(path);
    if (sep == std::u16string_view::npos)
        return {};
    if (sep == 0)
        return u"/";
    return std::u16string(path.substr(0, sep));
}

std::vector<std::u16string> RPathUtil::split(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            parts.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < path.size())
        parts.emplace_back(path.substr(start));
    return parts;
}

std::u16string RPathUtil::join(std::u16string_view base, std::u16string_view relative,
                               std::u16string_view separator)
{
    return tryJoin(base, relative, separator).value_or(std::u16string());
}

std::u16string RPathUtil::normalize(std::u16string_view path)
{
    const std::vector<std::u16string> parts = split(path);
    if (parts.empty())
        return {};
    std::u16string out = parts[0].empty() ? std::u16string(u"/") : parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        std::optional<std::u16string> joined = tryJoin(out, parts[i], u"/");
        if (!joined)
            return {};
        out = std::move(*joined);
    }
    return out;
}

bool RPathUtil::isAbsolute(std::u16string_view path)
{
    if (!path.empty() && path[0] == u'/')
        return true;
    if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\')
        return true;
    const size_t colon = path.find(u':');
    return colon != std::u16string_view::npos && colon < path.find_first_of(u"/\\");
}

std::u16string RPathUtil::relativePath(std::u16string_view target, std::u16string_view base,
                                       std::u16string_view separator)
{
    if (!isAbsolute(target) || !isAbsolute(base))
        return {};
    const std::vector<std::u16string> to = split(target);
    const std::vector<std::u16string> from = split(base);
    size_t common = 0;
    while (common < to.size() && common < from.size() && to[common] == from[common])
        ++common;
    std::u16string out;
    bool first = true;
    auto add = [&](std::u16string_view part) {
        if (!first)
            out.append(separator);
        out.append(part);
        first = false;
    };
    for (size_t i = common; i < from.size(); ++i)
        add(u"..");
    for (size_t i = common; i < to.size(); ++i)
        add(to[i]);
    return out;
}
