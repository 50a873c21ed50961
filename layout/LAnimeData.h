#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/render/RTexture.h"

struct LAnimeFrame {
    uint16_t texture = 0;
    uint16_t delay = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    // 0 takes the texture's full size when the frame is shown.
    uint16_t width = 0;
    uint16_t height = 0;
};

// A set of 2D frame animations over a list of textures, read from an rson
// or JSON document or from the older KEY=VALUE text table.
class LAnimeData : public RObject {
public:
    static constexpr uint16_t kNoTexture = 0xFFFF;

    // Without a block the file is read below "/spec_win/".
    bool load(const std::u16string& path, const rs_ptr<RMemBlock>& block = nullptr);
    bool loadTextures();

    bool isLoaded() const { return m_loaded; }
    const std::u16string& path() const { return m_path; }
    uint16_t getFrameCount(uint16_t anime) const;
    bool getFrame(LAnimeFrame& out, uint16_t anime, uint16_t frame) const;
    rs_ptr<RTexture> getTexture(uint16_t index) const;
    uint16_t getTextureCount() const;
    uint16_t findTextureName(const std::u16string& name) const;

private:
    void clear();
    bool parse(const rs_ptr<RMemBlock>& block);
    bool importTable(const rs_ptr<RMemBlock>& block);
    bool deriveTexturePath();
    void reportError(bool jsonError, const std::u16string& detail) const;
    std::u16string texturePath(uint16_t index) const;

    bool m_loaded = false;
    std::u16string m_path;
    std::vector<rs_ptr<RTexture>> m_textures;
    RJsonValue m_root;
    RJsonValue m_animeList;
    RJsonValue m_nameTable;
    RJsonValue m_texturePathList;
    std::vector<std::vector<LAnimeFrame>> m_rows;
    std::vector<std::u16string> m_patternNames;
    std::vector<std::u16string> m_textureNames;
};
