#pragma once

#include <string>

// Finds the file that an engine path names below a root folder. Data made
// on Windows may differ in case from the path that names it, so when the
// exact path is missing each component is looked up case-insensitively
// (ASCII letters); the folder listings this needs are cached, and a
// listing that lacks the name is read again only when the folder changed
// since it was read.
// Thread-safe.
class RPathResolver {
public:
    // The lexical form of an engine path ("/a/./b/../c" -> "/a/c"), or
    // false when it holds a NUL or a ".." would climb above its root.
    static bool normalize(const std::u16string& enginePath, std::u16string& out);

    // base + "/" + relative (UTF-8, relative without leading '/') with each
    // component matched case-insensitively when the exact one is missing.
    // allowNewLeaf keeps a missing last component as written (a file about
    // to be created). False when a component has no match.
    static bool resolve(const std::string& base, const std::string& relative, bool allowNewLeaf,
                        std::string& out);

    // Forgets every cached listing.
    static void clearCache();
};
