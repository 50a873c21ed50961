/*
 * Turns frame numbers into loaded animation data by writing a document as text, copying it into a
 * memory block and loading that. The nesting is animation, frame, numbers. A failed load returns
 * null, so callers have to check the result.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "layout/LAnimeData.h"
#include "tools/anime/LAnimeDataWriter.h"

// Anime data loaded from a written document, textures not loaded.
inline rs_ptr<LAnimeData> loadedAnime(std::vector<std::vector<std::vector<int32_t>>> animes,
                                      std::vector<std::u16string> textures = {u"atlas.png"})
{
    qx::tools::LAnimeDataWriter::Document document;
    document.texturePaths = std::move(textures);
    document.animes = std::move(animes);
    const std::string text = qx::tools::LAnimeDataWriter::text(document);
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(text.size()), 4);
    std::copy(text.begin(), text.end(), block->data());
    rs_ptr<LAnimeData> data = new LAnimeData;
    return data->load(u"/spec_win/ui/anime.rson", block) ? data : nullptr;
}
