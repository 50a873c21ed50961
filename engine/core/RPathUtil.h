#pragma once
#include <string>
#include <string_view>
#include <vector>

// Engine-path helpers. Engine paths use '/' and begin with '/'; every
// function also takes '\' as a separator.
class RPathUtil {
public:
    // The part after the last separator ("" when the path ends with one).
    static std::u16string fileName(std::u16string_view path);
    // The file name up to its last '.'.
    static std::u16string baseName(std::u16string_view path);
    // The file name from its last '.', dot included, or "".
    static std::u16string extension(std::u16string_view path);
    // The extension with A-Z lower-cased.
    static std::u16string lowerExtension(std::u16string_view path);
    // Cuts the path at its last '.' anywhere (not only in the file name) and
    // appends the extension, given a leading '.' when it lacks one.
    static std::u16string replaceExtension(std::u16string_view path, std::u16string_view extension);
    // The path before its last separator: "/" for "/a", "" for a plain name.
    static std::u16string directory(std::u16string_view path);

    // The parts between separators: a leading separator gives an empty first
    // part, doubled separators empty parts, a trailing one nothing.
    static std::vector<std::u16string> split(std::u16string_view path);

    // Joins a relative part onto a base, dropping "." and folding "..". A
    // leading separator of the relative part is dropped, not taken as a root.
    // ".." at the start of a relative base is kept. A base that begins with a
    // separator or a drive letter ("C:") has a root that ".." cannot climb
    // above: such a join is refused and gives "", as does a join that keeps
    // no part.
    static std::u16string join(std::u16string_view base, std::u16string_view relative,
                               std::u16string_view separator = u"/");
    // Rebuilds a path part by part through join, so empty parts vanish;
    // "" when it climbs above its root.
    static std::u16string normalize(std::u16string_view path);

    // Begins with '/', with two backslashes, or has a ':' before its first
    // separator (a drive letter).
    static bool isAbsolute(std::u16string_view path);

    // The target as seen from the base, both absolute (else ""): one ".."
    // for each part of the base below the common parts, then the rest of
    // the target. Parts compare case-sensitively.
    static std::u16string relativePath(std::u16string_view target, std::u16string_view base,
                                       std::u16string_view separator = u"/");
};
