/*
 * Builds a JSON value tree from plain definition structs and turns it into text. The value step
 * fills a root table with the file type, the version and one table per entry, using a shared
 * helper for the three kinds of animation table. The text step runs that tree through the JSON
 * writer and narrows the result to single bytes.
 */
#include "tools/sceneanime/SceneAnimeDefWriter.h"

#include "engine/data/RJsonWriter.h"

namespace qx::tools {

namespace {

RJsonValue tableValue(const SceneAnimeDefWriter::Table& table)
{
    RJsonValue v;
    v.setTable();
    for (const auto& [name, keys] : table.keys) {
        RJsonValue array;
        array.setArray();
        for (const float k : keys)
            array.push(RJsonValue(k));
        v.set(name, array);
    }
    // The member is left out altogether for a table without blend modes, so no empty array appears
    // in the document.
    if (!table.blendModes.empty()) {
        RJsonValue names;
        names.setArray();
        for (const std::u16string& name : table.blendModes)
            names.push(RJsonValue(std::u16string_view(name)));
        v.set(u"blendMode", names);
    }
    v.set(u"interpolation", RJsonValue(std::u16string_view(table.interpolation)));
    return v;
}

}

RJsonValue SceneAnimeDefWriter::value(const Document& document)
{
    RJsonValue root;
    root.setTable();
    root.set(u"@fileType", RJsonValue(std::u16string_view(document.fileType)));
    root.set(u"@version", RJsonValue(document.version));
    RJsonValue list;
    list.setArray();
    for (const Entry& e : document.entries) {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"nodeName", RJsonValue(std::u16string_view(e.nodeName)));
        // An unset animation writes no member at all, not a null. One that is set but has no keys
        // still writes a table with its interpolation.
        if (e.srtAnime)
            entry.set(u"srtAnime", tableValue(*e.srtAnime));
        if (e.uvAnime)
            entry.set(u"uvAnime", tableValue(*e.uvAnime));
        if (e.colorAnime)
            entry.set(u"colorAnime", tableValue(*e.colorAnime));
        // These three are written for every entry, even when they hold their default values.
        entry.set(u"frameCount", RJsonValue(e.frameCount));
        entry.set(u"bLoop", RJsonValue(e.loop));
        entry.set(u"animeSpeed", RJsonValue(e.animeSpeed));
        list.push(entry);
    }
    root.set(u"animeDefList", list);
    return root;
}

std::string SceneAnimeDefWriter::text(const Document& document)
{
    const std::u16string wide = RJsonWriter::writeDocument(value(document), false, u"\n", std::nullopt, false);
    std::string narrow;
    // Every text the documents hold is ASCII.
    for (const char16_t c : wide)
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

}
